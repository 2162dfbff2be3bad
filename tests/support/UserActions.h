#pragma once

// What a user does to a control. Each backend does it through what the
// user's input produces in its toolkit (tests/support/<backend>/).

#include "framework/forms/Controls.h"
#include "tests/support/MessageBoxRecorder.h"

#include <string>
#include <vector>

// Opens the drop-down and clicks the item with that text.
void pick(TComboBox* box, const std::string& item);

// Replaces the field's text the way a user does: select all, then type.
// An empty text selects all and deletes it.
void type(TEdit* field, const std::string& text);
void type(TComboBox* box, const std::string& text);

// Puts the text on the clipboard and pastes it with Ctrl+V over the field's
// whole text, or at the end of it.
enum class PasteAt { Replacing, End };
void paste(TEdit* field, const std::string& text, PasteAt where = PasteAt::Replacing);
void paste(TComboBox* box, const std::string& text, PasteAt where = PasteAt::Replacing);

void press(TButton* button);
