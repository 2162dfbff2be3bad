#pragma once

// The page elements behind the forms library's controls and windows, for
// the DOM backend's own code and for tests that drive them as a user does.

#include <emscripten/val.h>

class TControl;
class TForm;

// The element whose id is the control's name: a field, a combo box's input,
// a button, a label, a group's fieldset.
emscripten::val elementOf(const TControl& control);
// The window's framed box.
emscripten::val elementOf(const TForm& form);
