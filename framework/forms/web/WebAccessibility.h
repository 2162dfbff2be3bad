#pragma once

// What screen readers read in the DOM backend's elements: their roles and
// names (ARIA), and which parts of a combo box belong together. The
// combo box's open list and its active option follow the user in forms.js.

#include <emscripten/val.h>

#include <string>

namespace forms::backend {

// Names the element for screen readers; an empty name takes the name away.
void setAccessibleLabel(emscripten::val& element, const std::string& name);

// A label that announces its changes is a polite live region: the browser
// has a new text read out once it has settled.
void setLiveRegion(emscripten::val& label, bool polite);
// The label as a <label for> of the target, which it then names; the
// element returned stands in the label's place.
emscripten::val makeLabelOf(emscripten::val label, const emscripten::val& target);

// The parts of a combo box after the ARIA combobox pattern, its list
// closed; and an option of its list, not selected.
void markComboBox(emscripten::val& input, emscripten::val& arrow, emscripten::val& listbox);
void markOption(emscripten::val& option);
// Ties the parts together by ids made from the combo box's name.
void linkComboBox(const std::string& name, emscripten::val& input, emscripten::val& arrow, emscripten::val& listbox);
// Gives the list's options ids made from the list's.
void nameOptions(emscripten::val& listbox);

// A window is named by its caption and the program's name: a page may show
// the windows of both programs, each with the same caption.
void nameWindow(emscripten::val& window, const std::string& caption, const std::string& programName);

} // namespace forms::backend
