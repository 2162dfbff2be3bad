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
