#pragma once

// How the DOM backend's window (WebWindow.cpp) and controls
// (WebControls.cpp) share the page: their elements, the window a page may
// hold already, and the input the page reports (WebToolkit.cpp).

#include "framework/forms/backend/Peers.h"
#include "framework/forms/web/WebText.h"

#include <emscripten/val.h>

#include <functional>
#include <string>

namespace forms::backend {

// The page side of the backend (forms.js).
emscripten::val pageForms();

// What controls are put into: the window's client area or a group box.
class WebContainer {
public:
    virtual ~WebContainer() = default;
    virtual emscripten::val containerElement() const = 0;
};

// A control peer's elements: the one whose id is the control's name (what
// labels name and the keyboard reaches), and the outermost one, which is
// placed, shown and hidden.
class WebElementHolder {
public:
    virtual ~WebElementHolder() = default;
    virtual emscripten::val namedElement() const = 0;
    virtual emscripten::val outerElement() const = 0;
};

inline emscripten::val document() { return emscripten::val::global("document"); }

inline emscripten::val createElement(const char* tag, const char* className = nullptr)
{
    emscripten::val element = document().call<emscripten::val>("createElement", emscripten::val(tag));
    if (className)
        element.set("className", emscripten::val(className));
    return element;
}

// A text or value written only when it changes: the same text written
// again is a new text node, which the browser paints anew, and a window
// taken over from the page would be drawn a second time.
inline void writeIfChanged(emscripten::val& element, const char* property, const std::string& text)
{
    if (fromPage(element[property]) != text)
        element.set(property, toPage(text));
}

// A length of the definition in the page: its pixels at the user's text
// size. forms.css sets --alakzat-px to one pixel at a 16 px default font
// and to more where the user's default or minimum font size is larger.
inline std::string px(int pixels) { return "calc(" + std::to_string(pixels) + " * var(--alakzat-px))"; }

// A page may hold the window as it is first drawn, made from the same
// definition by this backend when the site was built: its elements are
// taken over by their ids (the controls' names) instead of being put in
// anew. A control made inside such a window waits for its name; until the
// window is shown, the page keeps it inert.
inline constexpr const char* prerenderedMark = "data-alakzat-prerendered";

inline bool insidePrerendered(const emscripten::val& element)
{
    const std::string selector = std::string("[") + prerenderedMark + "]";
    return !element.call<emscripten::val>("closest", emscripten::val(selector)).isNull();
}

// The prerendered element of that id, if the page has one.
inline emscripten::val prerenderedElement(const std::string& id)
{
    emscripten::val element = document().call<emscripten::val>("getElementById", toPage(id));
    if (element.isNull() || !insidePrerendered(element))
        return emscripten::val::null();
    return element;
}

// The kinds of input forms.js reports, with the number of the peer it
// reports them for and an item's index.
enum class Input { Picked = 0, Edited = 1, Clicked = 2 };
using InputHandler = std::function<void(Input, int)>;

// The number the page will report the handler's input under; the handler
// is forgotten when that number is.
int listenForInput(InputHandler handler);
void forgetInput(int id);

} // namespace forms::backend
