// The user's verbs on the page: the events that a user's mouse, keyboard
// and clipboard produce in the DOM, sent to the controls' elements. The
// browser's own editing (execCommand) changes a field's text, as a key or a
// paste does, so its length limit and its input events are the browser's.

#include "tests/support/UserActions.h"

#include "framework/forms/web/WebElements.h"

#include <emscripten/val.h>
#include <gtest/gtest.h>

using emscripten::val;

namespace {

val document() { return val::global("document"); }

val eventInit()
{
    val init = val::object();
    init.set("bubbles", true);
    init.set("cancelable", true);
    return init;
}

// Sends an event; false when a listener cancelled it.
bool send(val target, const char* type, const char* kind, val init = eventInit())
{
    return target.call<bool>("dispatchEvent", val::global(kind).new_(val(type), init));
}

// A press of the left button on the element: the focus goes to it unless
// a listener keeps it where it is, then the click.
void mouseClick(val element)
{
    if (send(element, "mousedown", "MouseEvent")) {
        val focusable = element.call<val>("closest", val("button, input, [tabindex]"));
        if (!focusable.isNull())
            focusable.call<void>("focus");
    }
    send(element, "mouseup", "MouseEvent");
    element.call<void>("click");
}

void insertAsTheBrowserDoes(const std::string& text)
{
    document().call<bool>("execCommand", val("insertText"), false, val(text));
}

// What a keyboard can type of a text: control characters are keys that do
// something else or nothing.
std::vector<std::string> typeableCharacters(const std::string& text)
{
    std::vector<std::string> characters;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        const std::string character = text.substr(i, length);
        i += length;
        if (lead >= 0x20 && lead != 0x7F)
            characters.push_back(character);
    }
    return characters;
}

// Gives the field the focus as a click or Tab does; a hidden field takes
// none, and then no keys either.
bool focus(val input)
{
    input.call<void>("focus");
    return document()["activeElement"].strictlyEquals(input);
}

void retype(val input, const std::string& text)
{
    if (!focus(input))
        return;
    input.call<void>("select");
    const std::vector<std::string> characters = typeableCharacters(text);
    if (characters.empty()) {
        document().call<bool>("execCommand", val("delete"), false);
        return;
    }
    for (const auto& character : characters)
        insertAsTheBrowserDoes(character);
}

void pasteInto(val input, const std::string& text, PasteAt where)
{
    if (!focus(input))
        return;
    if (where == PasteAt::Replacing) {
        input.call<void>("select");
    } else {
        const int end = input["value"]["length"].as<int>();
        input.call<void>("setSelectionRange", end, end);
    }
    val clipboard = val::global("DataTransfer").new_();
    clipboard.call<void>("setData", val("text/plain"), val(text));
    val init = eventInit();
    init.set("clipboardData", clipboard);
    if (send(input, "paste", "ClipboardEvent", init))
        insertAsTheBrowserDoes(text);
}

} // namespace

void pick(TComboBox* control, const std::string& item)
{
    val input = elementOf(*control);
    val listbox = document().call<val>("getElementById", input.call<val>("getAttribute", val("aria-controls")));
    val arrow = input["parentElement"].call<val>("querySelector", val("button"));
    mouseClick(arrow);
    ASSERT_FALSE(listbox["hidden"].as<bool>()) << "the drop-down did not open";
    val options = listbox.call<val>("querySelectorAll", val("[role=option]"));
    val option = val::null();
    for (int i = 0; i < options["length"].as<int>(); ++i)
        if (options[i]["textContent"].as<std::string>() == item)
            option = options[i];
    ASSERT_FALSE(option.isNull()) << "no item " << item;
    mouseClick(option);
    ASSERT_TRUE(listbox["hidden"].as<bool>()) << "the drop-down stayed open";
}

void type(TEdit* field, const std::string& text) { retype(elementOf(*field), text); }
void type(TComboBox* box, const std::string& text) { retype(elementOf(*box), text); }

void paste(TEdit* field, const std::string& text, PasteAt where) { pasteInto(elementOf(*field), text, where); }
void paste(TComboBox* box, const std::string& text, PasteAt where) { pasteInto(elementOf(*box), text, where); }

void press(TButton* button) { mouseClick(elementOf(*button)); }
