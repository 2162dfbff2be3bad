#include "tests/support/MessageBoxRecorder.h"

MessageBoxRecorder::MessageBoxRecorder()
    : previous_(setMessageBoxPresenter([this](const MessageBoxContent& box) { boxes_.push_back(box); }))
{
}

MessageBoxRecorder::~MessageBoxRecorder() { setMessageBoxPresenter(previous_); }

std::vector<std::string> MessageBoxRecorder::takeTexts()
{
    std::vector<std::string> texts;
    for (const auto& box : boxes_)
        texts.push_back(box.text);
    boxes_.clear();
    return texts;
}
