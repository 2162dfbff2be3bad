// Form1 as the page shows it: elements named after the controls, labels
// that name their controls, the combo box pattern, the tab order, the live
// region and the message box's focus.

#include "framework/forms/web/WebElements.h"
#include "tests/support/Form1Fixture.h"

#include <emscripten/val.h>

using emscripten::val;

namespace {

val document() { return val::global("document"); }
// An id that is not in the page gives a JavaScript null, not an error here, so tests check isNull
// before they use the element.
val byId(const std::string& id) { return document().call<val>("getElementById", val(id)); }
std::string text(const val& element) { return element["textContent"].as<std::string>(); }
std::string attribute(const val& element, const char* name)
{
    // getAttribute returns null for an attribute that is absent. The "(none)" in its place keeps
    // that apart from an attribute that is present but empty.
    const val value = element.call<val>("getAttribute", val(name));
    return value.isNull() ? "(none)" : value.as<std::string>();
}
std::string idOf(const val& element) { return element.isNull() ? "(none)" : element["id"].as<std::string>(); }
std::string focused() { return idOf(document()["activeElement"]); }

void key(const std::string& name, bool alt = false)
{
    // The event bubbles, so handlers on the elements around the focused one get it too, and it is
    // cancelable, so a handler's preventDefault takes effect. A browser does not carry out its own
    // default action for a scripted key: what follows comes from the page's handlers, which have
    // run when dispatchEvent returns.
    val init = val::object();
    init.set("key", val(name));
    init.set("altKey", alt);
    init.set("bubbles", true);
    init.set("cancelable", true);
    document()["activeElement"].call<bool>("dispatchEvent", val::global("KeyboardEvent").new_(val("keydown"), init));
}

// Adds nothing to the fixture; it gives the page's tests a suite name of their own over the same
// set-up.
class Form1Page : public Form1Test {};

TEST_F(Form1Page, EveryControlIsTheElementOfItsName)
{
    const struct {
        const char* name;
        const char* tag;
        const char* role;
    } elements[] = {
        {"ComboBox1", "INPUT", "combobox"}, {"Edit1", "INPUT", "(none)"},       {"Edit2", "INPUT", "(none)"},
        {"Button1", "BUTTON", "(none)"},    {"ComboBox2", "INPUT", "combobox"}, {"GroupBox1", "FIELDSET", "(none)"},
        {"ComboBox3", "INPUT", "combobox"}, {"Button2", "BUTTON", "(none)"},    {"Label5", "DIV", "status"},
    };
    for (const auto& e : elements) {
        const val element = byId(e.name);
        ASSERT_FALSE(element.isNull()) << e.name;
        // Compares the nodes themselves: an element that merely carries the same id as the
        // control's would not pass.
        EXPECT_TRUE(element.strictlyEquals(elementOf(*Form1->FindComponent<TControl>(e.name)))) << e.name;
        EXPECT_EQ(element["tagName"].as<std::string>(), e.tag) << e.name;
        EXPECT_EQ(attribute(element, "role"), e.role) << e.name;
    }
    EXPECT_EQ(text(byId("Form1-caption")), "Form1");
    EXPECT_EQ(text(byId("GroupBox1").call<val>("querySelector", val("legend"))), "Megtekintés:");
    EXPECT_EQ(text(byId("Button1")), "Új felvétele");

    // Each combo box's list holds its items as options.
    const val list = byId(attribute(byId("ComboBox2"), "aria-controls"));
    // Without aria-controls the id looked up is "(none)", which finds nothing, so a missing
    // attribute ends the test here as well.
    ASSERT_FALSE(list.isNull());
    EXPECT_EQ(attribute(list, "role"), "listbox");
    const val options = list.call<val>("querySelectorAll", val("[role=option]"));
    ASSERT_EQ(options["length"].as<int>(), 5);
    EXPECT_EQ(text(options[0]), "1");
    // The slot boxes start at index 0, so the first option is the one marked as selected.
    EXPECT_EQ(attribute(options[0], "aria-selected"), "true");
}

TEST_F(Form1Page, LabelsNameTheirControlsAndFollowTheKind)
{
    const std::pair<const char*, const char*> labelled[] = {
        {"Label1", "Edit1"}, {"Label2", "Edit2"}, {"Label3", "ComboBox2"}, {"Label4", "ComboBox3"}};
    for (const auto& [label, control] : labelled) {
        EXPECT_EQ(byId(label)["tagName"].as<std::string>(), "LABEL") << label;
        EXPECT_EQ(attribute(byId(label), "for"), control) << label;
    }
    // No label element names the kind selector, so its name is an attribute of its own.
    EXPECT_EQ(attribute(byId("ComboBox1"), "aria-label"), "Alakzat fajtája");

    pick(Form1->ComboBox1, "Kör");
    EXPECT_EQ(text(byId("Label1")), "Sugár :");
    EXPECT_EQ(attribute(byId("Label1"), "for"), "Edit1");
    // Either way of hiding counts: the field's own hidden property, or no offsetParent, as when an
    // element around it is not displayed.
    EXPECT_TRUE(byId("Edit2")["hidden"].as<bool>() || byId("Edit2")["offsetParent"].isNull());
}

TEST_F(Form1Page, TabWalksTheDefinitionsOrderFromTheKindSelector)
{
    EXPECT_EQ(focused(), "ComboBox1");
    std::vector<std::string> order;
    // querySelectorAll returns the elements in document order. That is also the order of Tab as
    // long as no tab index is positive, since positive ones come before all the zeros; hence the
    // check in the loop. Elements at -1 can take the focus but are not Tab stops, so they are left
    // out of the order.
    const val stops = elementOf(*Form1).call<val>("querySelectorAll", val("input, button"));
    for (int i = 0; i < stops["length"].as<int>(); ++i) {
        const val stop = stops[i];
        EXPECT_LE(stop["tabIndex"].as<int>(), 0) << idOf(stop) << ": a tab index of its own";
        if (stop["tabIndex"].as<int>() == 0)
            order.push_back(idOf(stop));
    }
    EXPECT_EQ(order,
              (std::vector<std::string>{"ComboBox1", "Edit1", "Edit2", "Button1", "ComboBox2", "ComboBox3", "Button2"}));
}

TEST_F(Form1Page, KindSelectorByKeyboard)
{
    const val box = byId("ComboBox1");
    const val list = byId(attribute(box, "aria-controls"));
    box.call<void>("focus");

    // Alt+Down opens the list and Escape closes it again with the choice unchanged.
    key("ArrowDown", true);
    EXPECT_EQ(attribute(box, "aria-expanded"), "true");
    EXPECT_FALSE(list["hidden"].as<bool>());
    key("Escape");
    EXPECT_EQ(attribute(box, "aria-expanded"), "false");
    EXPECT_TRUE(list["hidden"].as<bool>());
    EXPECT_EQ(box["value"].as<std::string>(), "Négyzet");

    // The list opens at the current item, "Négyzet" at index 1, so one step up reaches "Kör" at
    // index 0.
    key("ArrowDown", true);
    key("ArrowUp");
    // The focus stays in the input while the user moves through the list; aria-activedescendant
    // holds the id of the option that is current.
    const val active = byId(attribute(box, "aria-activedescendant"));
    ASSERT_FALSE(active.isNull());
    EXPECT_EQ(text(active), "Kör");
    EXPECT_EQ(Form1->ComboBox1->ItemIndex, 1) << "moving in the list picks nothing yet";
    // Enter makes the current option the choice: ItemIndex goes from 1 to 0, the field takes the
    // option's text and the form's handler changes Label1.
    key("Enter");
    EXPECT_EQ(attribute(box, "aria-expanded"), "false");
    EXPECT_EQ(attribute(box, "aria-activedescendant"), "(none)");
    EXPECT_EQ(box["value"].as<std::string>(), "Kör");
    EXPECT_EQ(Form1->ComboBox1->ItemIndex, 0);
    EXPECT_EQ(Form1->Label1->Caption.get(), "Sugár :");
    EXPECT_EQ(focused(), "ComboBox1");
}

TEST_F(Form1Page, ResultIsALiveRegionShowingTextAsText)
{
    recordSquare("3", "4", "2");
    list("2");
    const val result = byId("Label5");
    EXPECT_EQ(attribute(result, "role"), "status");
    EXPECT_EQ(text(result), label5());

    // Set directly, as the program's own sentences need not contain characters that mean something
    // in HTML.
    Form1->Label5->Caption = "<b>1</b> & <i>2</i>";
    EXPECT_EQ(text(result), "<b>1</b> & <i>2</i>");
    // children counts elements and not text nodes, so 0 means that the tags created nothing.
    EXPECT_EQ(result["children"]["length"].as<int>(), 0);
}

// Every text the program gives the page is text, never markup: a caption
// holding a tag and an entity shows both as typed.
TEST_F(Form1Page, CaptionsAreTextNotMarkup)
{
    // If this were parsed, textContent would lose the tags and "&amp;" would shrink to "&", so
    // comparing with the whole string detects either.
    const std::string markup = "<b>x</b> &amp; <img src=x onerror=alert(1)>";
    Form1->Caption = markup;
    Form1->Label1->Caption = markup;
    Form1->Button1->Caption = markup;
    Form1->GroupBox1->Caption = markup;
    // The new list has two items with the markup last, which is why the table below looks for the
    // last option.
    Form1->ComboBox1->Items = std::vector<std::string>{"Kör", markup};
    Form1->Edit1->Text = markup;
    // The elements are looked up after the assignments above, so the table holds what the page
    // shows now even where an assignment replaced elements.
    const struct {
        const char* what;
        val element;
    } shown[] = {
        {"the window's caption", byId("Form1-caption")},
        {"a label", byId("Label1")},
        {"a button", byId("Button1")},
        {"a group's legend", byId("GroupBox1").call<val>("querySelector", val("legend"))},
        {"a combo box's item", byId("ComboBox1-list").call<val>("querySelector", val("[role=option]:last-child"))},
    };
    for (const auto& [what, element] : shown) {
        ASSERT_FALSE(element.isNull()) << what;
        EXPECT_EQ(text(element), markup) << what;
        EXPECT_EQ(element["children"]["length"].as<int>(), 0) << what;
    }
    // What an input shows is its value; it has no text content to compare.
    EXPECT_EQ(byId("Edit1")["value"].as<std::string>(), markup);
    EXPECT_EQ(document().call<val>("querySelectorAll", val("img"))["length"].as<int>(), 0);

    val forms = val::module_property("alakzatForms");
    // Called on the page's own object, without the program's message function. The call returns
    // while the box is still open, so the test can read it and then close it with a key.
    forms.call<void>("openMessageBox", val(markup), val(markup), true);
    EXPECT_EQ(text(byId("alakzat-message-box-caption")), markup);
    EXPECT_EQ(text(byId("alakzat-message-box-text")), markup);
    EXPECT_EQ(byId("alakzat-message-box-text")["children"]["length"].as<int>(), 0);
    // Closes the box, so that it does not stay open after this test.
    key("Escape");
}

TEST_F(Form1Page, MessageBoxHoldsTheFocusUntilClosedAndGivesItBack)
{
    for (const char* closingKey : {"Enter", "Escape"}) {
        // A known element has the focus before the box opens, so the last check of the round can
        // tell that the focus came back to it.
        byId("Button1").call<void>("focus");
        val forms = val::module_property("alakzatForms");
        forms.call<void>("openMessageBox", val(std::string("alakzat-poli")), val(prompt), false);

        const val box = document().call<val>("querySelector", val("[role=alertdialog]"));
        ASSERT_FALSE(box.isNull()) << closingKey;
        EXPECT_EQ(attribute(box, "aria-modal"), "true");
        // aria-labelledby and aria-describedby hold ids, so the texts compared are those of the
        // elements they point to, as a screen reader would find them.
        EXPECT_EQ(text(byId(attribute(box, "aria-labelledby"))), "alakzat-poli");
        EXPECT_EQ(text(byId(attribute(box, "aria-describedby"))), prompt);
        const val ok = document()["activeElement"];
        EXPECT_TRUE(box.call<bool>("contains", ok)) << "the focus is not in the box";
        EXPECT_EQ(text(ok), "OK");
        // The focus is on OK, and Tab must not take it out of the box.
        key("Tab");
        EXPECT_TRUE(box.call<bool>("contains", document()["activeElement"])) << "Tab left the box";

        key(closingKey);
        // Closing removes the dialog from the page or at least its role, and the page's own state
        // must agree. The second round then opens a new box after the first was closed.
        EXPECT_TRUE(document().call<val>("querySelector", val("[role=alertdialog]")).isNull()) << closingKey;
        EXPECT_FALSE(forms.call<bool>("isMessageBoxOpen"));
        EXPECT_EQ(focused(), "Button1") << closingKey;
    }
}

} // namespace
