#pragma once

#include "framework/forms/Dialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
    // Whether exactly one box was shown so far, with this text and icon and
    // the program's title as its caption; forgets the boxes either way.
    ::testing::AssertionResult takeOne(const std::string& text, MessageBoxIcon icon);

private:
    std::vector<MessageBoxContent> boxes_;
    MessageBoxPresenter previous_;
};
