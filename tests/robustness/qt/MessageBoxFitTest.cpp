// A message box naming a text of any size still fits on the screen.

#include "framework/forms/Dialogs.h"
#include "tests/support/ProgramTexts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int fieldCapacity = 32767;

std::string repeated(const std::string& piece, std::size_t bytes)
{
    std::string text;
    while (text.size() < bytes)
        text += piece;
    return text;
}

// Shows the box as the program does, with the toolkit's presenter, and
// measures it before closing it as the user would.
struct ShownBox {
    QSize size;
    QSize screen;
    std::string text;
    bool okVisible = false;
};

ShownBox showWithTheToolkit(const std::string& text)
{
    ShownBox shown;
    QTimer::singleShot(0, [&shown] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        shown.size = box->frameGeometry().size();
        shown.screen = box->screen()->availableGeometry().size();
        shown.text = box->text().toStdString();
        QAbstractButton* ok = box->button(QMessageBox::Ok);
        shown.okVisible = ok && ok->isVisible() && box->rect().contains(ok->geometry());
        box->accept();
    });
    ShowMessage(text);
    return shown;
}

TEST(MessageBox, NamingAHugeTextStillFitsOnTheScreen)
{
    const std::string huge[] = {notAnInteger(std::string(fieldCapacity, 'x')),
                                notAnInteger(std::string(fieldCapacity, '\n')),
                                notAnInteger(repeated("1 ", fieldCapacity)),
                                notAnInteger(repeated("é", 2 * fieldCapacity))};
    for (const auto& text : huge) {
        const ShownBox box = showWithTheToolkit(text);
        ASSERT_FALSE(box.screen.isEmpty()) << "no message box was shown";
        EXPECT_LE(box.size.width(), box.screen.width());
        EXPECT_LE(box.size.height(), box.screen.height());
        EXPECT_TRUE(box.okVisible);
        EXPECT_LT(box.text.size(), 1000u);
        // Shortened in the middle: the start and the end, which tells what
        // is wrong, stay.
        EXPECT_EQ(box.text.substr(0, 3), text.substr(0, 3));
        EXPECT_TRUE(box.text.ends_with("' is not a valid integer value.")) << box.text;
    }

    // What fits is shown as it is.
    for (const std::string& text : {notAnInteger("12345678901234567890"), std::string("két\nsor")})
        EXPECT_EQ(showWithTheToolkit(text).text, text);
}

} // namespace
