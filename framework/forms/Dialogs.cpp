#include "framework/forms/Dialogs.h"

#include "framework/forms/Application.h"
#include "framework/forms/QtText.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>
#include <utility>

namespace {

void showQtMessageBox(const MessageBoxContent& content)
{
    if (!QApplication::instance()) {
        std::fprintf(stderr, "%s: %s\n", content.caption.c_str(), content.text.c_str());
        return;
    }
    QMessageBox box(content.icon == MessageBoxIcon::Error ? QMessageBox::Critical : QMessageBox::NoIcon,
                    toQt(content.caption), toQt(content.text), QMessageBox::Ok, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.exec();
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
