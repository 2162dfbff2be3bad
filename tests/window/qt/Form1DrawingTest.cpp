// Form1 as Qt draws it: where its widgets are, its icon, its tab chain.

#include "framework/forms/qt/QtWidgets.h"
#include "tests/support/Form1Fixture.h"

#include <QApplication>
#include <QIcon>
#include <QImageReader>
#include <QTest>
#include <QWidget>

namespace {

// Positions are relative to the parent widget, as geometry() and pos() give them: ComboBox3's 56,
// 24 counts from GroupBox1's corner, not the window's.
struct Placement {
    const char* name;
    int left, top, width, height;
};

TControl* control(const std::string& name) { return Form1->FindComponent<TControl>(name); }

} // namespace

TEST_F(Form1Test, PlacesControlsAsDefinedWithLabelsFittingTheirText)
{
    // Label5 belongs here although it is a label: its autoSize is off, so it keeps its defined 297
    // by 137.
    const Placement fixedSize[] = {
        {"ComboBox1", 16, 16, 153, 21}, {"Edit1", 120, 48, 49, 21},      {"Edit2", 120, 80, 49, 21},
        {"Button1", 24, 152, 129, 25},  {"ComboBox2", 120, 112, 49, 21}, {"GroupBox1", 16, 200, 409, 225},
        {"ComboBox3", 56, 24, 49, 21},  {"Button2", 120, 24, 75, 25},    {"Label5", 16, 64, 297, 137},
    };
    for (const auto& p : fixedSize)
        EXPECT_EQ(widgetOf(*control(p.name))->geometry(), QRect(p.left, p.top, p.width, p.height)) << p.name;

    EXPECT_EQ(widgetOf(*control("Label4"))->parentWidget(), widgetOf(*Form1->GroupBox1));
    // The zero sizes are fillers that no check reads: these labels' widths depend on the font, so
    // they are compared with the size hint instead.
    const Placement sizedToText[] = {
        {"Label1", 16, 48, 0, 0}, {"Label2", 16, 80, 0, 0}, {"Label3", 16, 112, 0, 0}, {"Label4", 16, 24, 0, 0}};
    for (const auto& p : sizedToText) {
        QWidget* label = widgetOf(*control(p.name));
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
    // The icon may come after the window is exposed. Each qWait lets Qt handle events for 10 ms,
    // so the loop gives up after about a second and the check below fails.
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
    // The focus chain is a ring, so the walk ends back at ComboBox1. The test comes last because w
    // equals first at the start.
    do {
        // The chain also holds widgets that Tab skips, hidden ones and Qt's unnamed inner ones.
        // isVisibleTo asks whether a widget would show once Form1 does, whatever Form1's own
        // state.
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(widgetOf(*Form1)) && !w->objectName().isEmpty())
            order.push_back(w->objectName().toStdString());
        w = w->nextInFocusChain();
    } while (w != first);
    // GroupBox1 comes after ComboBox2 in the definition, so its children follow there, in their
    // own order that starts again at 0.
    EXPECT_EQ(order, (std::vector<std::string>{"ComboBox1", "Edit1", "Edit2", "Button1", "ComboBox2", "ComboBox3",
                                               "Button2"}));
}
