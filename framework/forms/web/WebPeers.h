#pragma once

// How the DOM backend's peers hand out their elements, within the backend.

#include "framework/forms/backend/Peers.h"

#include <emscripten/val.h>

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

} // namespace forms::backend
