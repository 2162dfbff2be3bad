#pragma once

// What a user does to a control, done through Qt's test input functions on
// the real widgets.

#include "framework/forms/Controls.h"
#include "framework/forms/Dialogs.h"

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

// Collects the message boxes shown while it lives, instead of showing them.
class MessageBoxRecorder {
public:
    MessageBoxRecorder();
    ~MessageBoxRecorder();
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    const std::vector<MessageBoxContent>& boxes() const { return boxes_; }
    // The texts of the boxes shown so far, and forgets them.
    std::vector<std::string> takeTexts();

private:
    std::vector<MessageBoxContent> boxes_;
    MessageBoxPresenter previous_;
};
