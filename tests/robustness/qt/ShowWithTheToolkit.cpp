// The Qt message box, measured while it is open.

#include "tests/robustness/ShownBox.h"

#include "framework/forms/Dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

ShownBox showWithTheToolkit(const std::string& text)
{
    ShownBox shown;
    // Queued before ShowMessage because that call blocks while the box is open; the timer then
    // fires in the box's own event loop, while shown is still in scope.
    QTimer::singleShot(0, [&shown] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Without an open message box the sizes and the text keep their initial values.
        if (!box)
            return;
        shown.width = box->frameGeometry().width();
        shown.height = box->frameGeometry().height();
        shown.screenWidth = box->screen()->availableGeometry().width();
        shown.screenHeight = box->screen()->availableGeometry().height();
        shown.text = box->text().toStdString();
        QAbstractButton* ok = box->button(QMessageBox::Ok);
        shown.okVisible = ok && ok->isVisible() && box->rect().contains(ok->geometry());
        // Closes the box, which lets ShowMessage return.
        box->accept();
    });
    ShowMessage(text);
    return shown;
}
