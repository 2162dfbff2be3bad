// Form1 on a real X server whose Xft.dpi is 144, which GNOME's Large Text
// sets on X11 (run by at_xft_dpi.sh): Qt draws at 1.5 device pixels per
// pixel, so the window on the screen is one and a half times the
// definition's in both directions, with its font enlarged alike and no
// caption cut off at that scale.

#include "framework/forms/Application.h"
#include "framework/forms/qt/QtWidgets.h"
#include "tests/support/Form1Layout.h"
#include "window/mainUnit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdlib>

// Last: its macros (None, Bool, Status) would break the headers above.
#include <X11/Xlib.h>

namespace {

QWidget* widgetNamed(const char* name) { return widgetOf(*Form1->FindComponent<TControl>(name)); }

class XftDpiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Application->CreateForm(Form1);
        Form1->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(widgetOf(*Form1)));
    }
    void TearDown() override
    {
        delete Form1;
        Form1 = nullptr;
    }
};

TEST_F(XftDpiTest, WindowIsOneAndAHalfTimesLargerWithNothingCutOff)
{
    QWidget* form = widgetOf(*Form1);
    ASSERT_DOUBLE_EQ(form->devicePixelRatioF(), 1.5) << "the X server's Xft.dpi is 144";
    // On the screen, as the X server has it.
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    XWindowAttributes onScreen{};
    const Status found = XGetWindowAttributes(display, static_cast<Window>(form->winId()), &onScreen);
    XCloseDisplay(display);
    ASSERT_NE(found, 0);
    EXPECT_NEAR(onScreen.width, 447 * 1.5, 1);
    EXPECT_NEAR(onScreen.height, 453 * 1.5, 1);
    // The layout is the definition's in the window's own pixels.
    for (const auto& p : Form1Layout::fixedSize)
        EXPECT_EQ(widgetNamed(p.name)->geometry(), QRect(p.left, p.top, p.width, p.height)) << p.name;

    for (const auto& p : Form1Layout::sizedToText) {
        QWidget* label = widgetNamed(p.name);
        EXPECT_GE(label->width(), label->sizeHint().width()) << p.name << " is clipped";
        EXPECT_GE(label->height(), label->sizeHint().height()) << p.name << " is clipped";
    }
    EXPECT_LT(widgetNamed("Label1")->geometry().right(), widgetNamed("Edit1")->x());
    for (const char* name : {"Button1", "Button2"}) {
        auto* button = qobject_cast<QAbstractButton*>(widgetNamed(name));
        ASSERT_NE(button, nullptr) << name;
        const QFontMetricsF metrics(button->font());
        EXPECT_LT(metrics.horizontalAdvance(button->text()), button->width() - 4) << name << "'s caption is clipped";
        EXPECT_LT(metrics.height(), button->height()) << name << "'s caption is clipped";
    }
    for (const char* name : {"Edit1", "ComboBox1", "ComboBox3"}) {
        QWidget* field = widgetNamed(name);
        EXPECT_LE(QFontMetricsF(field->font()).height(), field->height()) << name << " cuts its text";
    }
    Form1->Edit1->Text = "3";
    Form1->Edit2->Text = "4";
    qobject_cast<QAbstractButton*>(widgetNamed("Button1"))->click();
    qobject_cast<QAbstractButton*>(widgetNamed("Button2"))->click();
    auto* result = qobject_cast<QLabel*>(widgetNamed("Label5"));
    ASSERT_NE(result, nullptr);
    ASSERT_FALSE(result->text().isEmpty());
    EXPECT_LE(result->heightForWidth(result->width()), result->height()) << "the listed sentence is clipped";
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "XftDpiTest: needs an X server (at_xft_dpi.sh starts one)\n");
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    Application->Initialize();
    const int result = RUN_ALL_TESTS();
    Application->shutDown();
    return result;
}
