/*
 * Takes the message box presenter's place while a recorder lives, so each box shown lands in
 * boxes_ instead. The constructor keeps the presenter it displaced and the destructor puts it
 * back. Both take functions empty the list, so the next check sees only later boxes.
 */
#include "tests/support/MessageBoxRecorder.h"

#include "framework/forms/Application.h"

MessageBoxRecorder::MessageBoxRecorder()
    : previous_(setMessageBoxPresenter([this](const MessageBoxContent& box) { boxes_.push_back(box); }))
{}

// The installed presenter holds this, so nested recorders must end in reverse order of their
// creation.
MessageBoxRecorder::~MessageBoxRecorder() { setMessageBoxPresenter(previous_); }

std::vector<std::string> MessageBoxRecorder::takeTexts()
{
    std::vector<std::string> texts;
    for (const auto& box : boxes_)
        texts.push_back(box.text);
    boxes_.clear();
    return texts;
}

::testing::AssertionResult MessageBoxRecorder::takeOne(const std::string& text, MessageBoxIcon icon)
{
    const std::vector<MessageBoxContent> shown = std::move(boxes_);
    boxes_.clear();
    // Also guards shown[0] below against an empty list.
    if (shown.size() != 1)
        return ::testing::AssertionFailure() << shown.size() << " boxes shown, not one";
    const MessageBoxContent& box = shown[0];
    if (box.text != text)
        return ::testing::AssertionFailure() << "the box says \"" << box.text << "\", not \"" << text << "\"";
    if (box.icon != icon)
        return ::testing::AssertionFailure()
               << "the box has icon " << static_cast<int>(box.icon) << ", not " << static_cast<int>(icon);
    if (box.caption != Application->Title)
        return ::testing::AssertionFailure() << "the box is captioned \"" << box.caption << "\"";
    return ::testing::AssertionSuccess();
}
