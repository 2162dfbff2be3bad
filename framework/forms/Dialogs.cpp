#include "framework/forms/Dialogs.h"

#include "framework/forms/Application.h"
#include "framework/forms/QtText.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

#include <cstdio>
#include <utility>

namespace {

void showQtMessageBox(const MessageBoxContent& content)
{
    if (!QApplication::instance()) {
        std::fprintf(stderr, "%s: %s\n", content.caption.c_str(), content.text.c_str());
        return;
    }
    const QPointer<QWidget> owner = QApplication::activeWindow();
    QMessageBox box(content.icon == MessageBoxIcon::Error ? QMessageBox::Critical : QMessageBox::NoIcon,
                    toQt(content.caption), toQt(content.text), QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    box.exec();
    // Without a window manager no one hands the focus back, and the keyboard
    // would reach no control.
    if (owner)
        owner->activateWindow();
}

MessageBoxPresenter& currentPresenter()
{
    static MessageBoxPresenter presenter = showQtMessageBox;
    return presenter;
}

} // namespace

MessageBoxPresenter setMessageBoxPresenter(MessageBoxPresenter presenter)
{
    if (!presenter)
        presenter = showQtMessageBox;
    return std::exchange(currentPresenter(), std::move(presenter));
}

void presentMessageBox(const MessageBoxContent& content) { currentPresenter()(content); }

void ShowMessage(const std::string& Msg) { presentMessageBox({Application->Title, Msg, MessageBoxIcon::None}); }
