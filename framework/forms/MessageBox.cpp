#include "framework/forms/MessageBox.h"

#include "framework/forms/backend/Toolkit.h"

#include <utility>

namespace {

MessageBoxPresenter& currentPresenter()
{
    static MessageBoxPresenter presenter = forms::backend::showMessageBox;
    return presenter;
}

} // namespace

MessageBoxPresenter setMessageBoxPresenter(MessageBoxPresenter presenter)
{
    if (!presenter)
        presenter = forms::backend::showMessageBox;
    return std::exchange(currentPresenter(), std::move(presenter));
}

void presentMessageBox(const MessageBoxContent& content) { currentPresenter()(content); }
