// The forms library's window in the page: every way a browser user changes
// a combo box, what Enter and Escape leave alone.

#include "framework/forms/web/WebElements.h"
#include "tests/framework/TestForm.h"

#include <emscripten/val.h>

using emscripten::val;

namespace {

void key(const val& element, const std::string& name, bool alt = false)
{
    val init = val::object();
    init.set("key", val(name));
    init.set("altKey", alt);
    init.set("bubbles", true);
    init.set("cancelable", true);
    element.call<bool>("dispatchEvent", val::global("KeyboardEvent").new_(val("keydown"), init));
}

TEST_F(FormsTest, OnChangeRunsForEveryWayTheUserChangesTheComboBox)
{
    const val box = elementOf(*form->Kind);
    pick(form->Kind, "Ötszög");
    box.call<void>("focus");
    key(box, "ArrowDown", true);
    key(box, "ArrowUp");
    key(box, "Enter");
    EXPECT_EQ(form->changes, (std::vector<int>{2, 1})) << "pick, keys";

    // Moving in the list and leaving it with Escape changes nothing.
    key(box, "ArrowDown", true);
    key(box, "ArrowDown");
    key(box, "Escape");
    EXPECT_EQ(form->changes, (std::vector<int>{2, 1}));
    EXPECT_EQ(form->Kind->Text, "Négyzet");

    // Typing changes the text at every key.
    form->changes.clear();
    type(form->Kind, "Ötszög");
    EXPECT_EQ(form->changes, (std::vector<int>{-1, -1, -1, -1, -1, 2}));
    form->changes.clear();
    val::global("document").call<bool>("execCommand", val("delete"), false);
    EXPECT_EQ(form->changes, std::vector<int>{-1}) << "Backspace";
}

TEST_F(FormsTest, EnterOnAClosedBoxLeavesTheTypedTextAndTheItems)
{
    type(form->Kind, "Négyzet ");
    key(elementOf(*form->Kind), "Enter");
    EXPECT_EQ(form->Kind->Items.get(), (std::vector<std::string>{"Kör", "Négyzet", "Ötszög"}));
    EXPECT_EQ(form->Kind->Text, "Négyzet ") << "the typed text stays as typed";
    EXPECT_EQ(form->Kind->ItemIndex, -1);
}

} // namespace
