#pragma once

#include <functional>
#include <string>

// Every modal message box of the programs goes through one presenter. The
// default one shows the toolkit's message box and returns when the user
// closes it; tests put in one that records the box instead.

enum class MessageBoxIcon { None, Error };

struct MessageBoxContent {
    std::string caption;
    std::string text;
    MessageBoxIcon icon = MessageBoxIcon::None;
};

using MessageBoxPresenter = std::function<void(const MessageBoxContent&)>;

// Replaces the presenter and returns the previous one; an empty presenter
// restores the toolkit's message box.
MessageBoxPresenter setMessageBoxPresenter(MessageBoxPresenter presenter);

void presentMessageBox(const MessageBoxContent& box);

// The text as a box shows it. A box must fit on the screen whatever its
// text, and a message may name anything the user typed (32767 characters,
// newlines included): past a dozen lines, 400 characters or a 60-character
// word, which cannot wrap, the text is shortened in the middle, where "…"
// stands for what is left out, so that its start and its end stay.
std::string fitForABox(const std::string& text);
