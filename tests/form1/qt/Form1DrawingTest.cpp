// Form1 as Qt draws it: where its widgets are, its icon, its tab chain.

#include "framework/forms/qt/QtWidgets.h"
#include "tests/support/Form1Fixture.h"
#include "tests/support/Form1Layout.h"

#include <QApplication>
#include <QIcon>
#include <QImageReader>
#include <QTest>
#include <QWidget>

namespace {

TControl* control(const std::string& name) { return Form1->FindComponent<TControl>(name); }

} // namespace

TEST_F(Form1Test, PlacesControlsAsDefinedWithLabelsFittingTheirText)
{
    for (const auto& p : Form1Layout::fixedSize)
        EXPECT_EQ(widgetOf(*control(p.name))->geometry(), QRect(p.left, p.top, p.width, p.height)) << p.name;

    for (const auto& p : Form1Layout::sizedToText) {
        QWidget* label = widgetOf(*control(p.name));
        if (p.inGroup) {
            EXPECT_EQ(label->parentWidget(), widgetOf(*Form1->GroupBox1)) << p.name;
        }
        EXPECT_EQ(label->pos(), QPoint(p.left, p.top)) << p.name;
        EXPECT_GE(label->width(), label->sizeHint().width()) << p.name << " is clipped";
    }
    // The longest label ends before the field it labels.
    EXPECT_LT(widgetOf(*Form1->Label1)->geometry().right(), widgetOf(*Form1->Edit1)->x());
}

TEST_F(Form1Test, GetsTheProgramsIconOnceItsFirstFrameIsDrawn)
{
    if (!QImageReader::supportedImageFormats().contains("svg"))
        GTEST_SKIP() << "without Qt's SVG plugin the window has no icon";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(widgetOf(*Form1)));
    for (int i = 0; i < 100 && widgetOf(*Form1)->windowIcon().isNull(); ++i)
        QTest::qWait(10);
    EXPECT_TRUE(widgetOf(*Form1)->windowIcon().availableSizes().contains(QSize(48, 48)));
    EXPECT_FALSE(QApplication::windowIcon().isNull()) << "message boxes take the application's icon";
}

TEST_F(Form1Test, TabOrderFollowsTheDefinition)
{
    std::vector<std::string> order;
    QWidget* first = widgetOf(*Form1->ComboBox1);
    QWidget* w = first;
    do {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(widgetOf(*Form1)) && !w->objectName().isEmpty())
            order.push_back(w->objectName().toStdString());
        w = w->nextInFocusChain();
    } while (w != first);
    EXPECT_EQ(order,
              (std::vector<std::string>{"ComboBox1", "Edit1", "Edit2", "Button1", "ComboBox2", "ComboBox3", "Button2"}));
}
