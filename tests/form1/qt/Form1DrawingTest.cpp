// Form1 as Qt draws it: where its widgets are, its icon, its tab chain.

#include "framework/forms/qt/QtTextScale.h"
#include "framework/forms/qt/QtWidgets.h"
#include "tests/support/Form1Fixture.h"
#include "tests/support/Form1Layout.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetricsF>
#include <QIcon>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <cstdlib>

namespace {

// The callers dereference the result at once, so each name in the layout tables must be that of a
// component of the form.
TControl* control(const std::string& name) { return Form1->FindComponent<TControl>(name); }

} // namespace

TEST_F(Form1Test, PlacesControlsAsDefinedWithLabelsFittingTheirText)
{
    for (const auto& p : Form1Layout::fixedSize)
        EXPECT_EQ(widgetOf(*control(p.name))->geometry(), QRect(p.left, p.top, p.width, p.height)) << p.name;

    // The width of these labels depends on the font, so only their position is compared exactly;
    // the width just has to hold the text.
    for (const auto& p : Form1Layout::sizedToText) {
        QWidget* label = widgetOf(*control(p.name));
        // pos() counts from the parent widget, so the place of a label in the group means
        // something only if GroupBox1 really is its parent.
        if (p.inGroup) {
            EXPECT_EQ(label->parentWidget(), widgetOf(*Form1->GroupBox1)) << p.name;
        }
        EXPECT_EQ(label->pos(), QPoint(p.left, p.top)) << p.name;
        EXPECT_GE(label->width(), label->sizeHint().width()) << p.name << " is clipped";
    }
    // The longest label ends before the field it labels.
    EXPECT_LT(widgetOf(*Form1->Label1)->geometry().right(), widgetOf(*Form1->Edit1)->x());
}

// The desktop's text size changed while the window is open, as the settings
// portal announces it on Wayland: the window, its font and every control
// grow by it, and come back when it is 1 again.
TEST_F(Form1Test, GrowsWithTheDesktopsTextSizeWithNothingCutOff)
{
    forms::backend::TextScale& scale = *forms::backend::TextScale::current();
    QWidget* form = widgetOf(*Form1);
    const QSize client = form->size();
    const int fontPixels = form->font().pixelSize();
    // Widget geometry is in whole pixels while a scaled place need not be: 13 at 1.25 is 16.25.
    // Hence each value may be one pixel off.
    const auto near = [](const QRect& seen, const QRectF& expected) {
        return std::abs(seen.left() - expected.left()) <= 1 && std::abs(seen.top() - expected.top()) <= 1 &&
               std::abs(seen.width() - expected.width()) <= 1 && std::abs(seen.height() - expected.height()) <= 1;
    };
    // Each factor applies to the definition, not to the size reached before: 1.25 after 1.5 must
    // give 1.25 times the client size, where compounding would give 1.875. 1.0 has to stay last
    // for the comparison after the loop.
    for (double factor : {1.5, 1.25, 3.0, 1.0}) {
        SCOPED_TRACE(factor);
        scale.setFactor(factor);
        EXPECT_NEAR(form->width(), client.width() * factor, 1);
        EXPECT_NEAR(form->height(), client.height() * factor, 1);
        EXPECT_NEAR(form->font().pixelSize(), fontPixels * factor, 1);
        for (const auto& p : Form1Layout::fixedSize) {
            const QRect seen = widgetOf(*control(p.name))->geometry();
            const QRectF expected(p.left * factor, p.top * factor, p.width * factor, p.height * factor);
            EXPECT_TRUE(near(seen, expected)) << p.name << " at " << seen.x() << "," << seen.y() << " "
                                              << seen.width() << "x" << seen.height();
        }
        for (const auto& p : Form1Layout::sizedToText) {
            QWidget* label = widgetOf(*control(p.name));
            EXPECT_NEAR(label->x(), p.left * factor, 1) << p.name;
            EXPECT_NEAR(label->y(), p.top * factor, 1) << p.name;
            EXPECT_GE(label->width(), label->sizeHint().width()) << p.name << " is clipped";
            EXPECT_GE(label->height(), label->sizeHint().height()) << p.name << " is clipped";
        }
        EXPECT_LT(widgetOf(*Form1->Label1)->geometry().right(), widgetOf(*Form1->Edit1)->x());
        for (QAbstractButton* button : {qobject_cast<QAbstractButton*>(widgetOf(*Form1->Button1)),
                                        qobject_cast<QAbstractButton*>(widgetOf(*Form1->Button2))}) {
            // Measured in the button's current font, which has to be read again at each factor. A
            // button 100 pixels wide needs a caption narrower than 96.
            const QFontMetricsF metrics(button->font());
            EXPECT_LT(metrics.horizontalAdvance(button->text()), button->width() - 4) << "a caption is clipped";
            EXPECT_LT(metrics.height(), button->height()) << "a caption is clipped";
        }
        for (TControl* field : {static_cast<TControl*>(Form1->Edit1), static_cast<TControl*>(Form1->ComboBox1)})
            EXPECT_LE(QFontMetricsF(widgetOf(*field)->font()).height(), widgetOf(*field)->height());
    }
    // Exact, without the pixel of tolerance: rounding at the earlier factors must leave nothing
    // behind.
    EXPECT_EQ(form->size(), client);
}

TEST_F(Form1Test, GetsTheProgramsIconOnceItsFirstFrameIsDrawn)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(widgetOf(*Form1)));
    // The icon may come after the window is exposed, so this waits up to 100 times 10 ms, handling
    // events meanwhile. If it never comes, the size checks below fail.
    for (int i = 0; i < 100 && widgetOf(*Form1)->windowIcon().isNull(); ++i)
        QTest::qWait(10);
    const QIcon icon = widgetOf(*Form1)->windowIcon();
    // The sizes are asked of the icon itself, because pixmap() would scale a larger picture down
    // and hide a missing one.
    for (int size : {16, 22, 24, 32, 48, 64, 128})
        EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size))) << size;
    EXPECT_FALSE(QApplication::windowIcon().isNull()) << "message boxes take the application's icon";

    // The pictures the build drew, as the SVG has them: the square's opaque
    // blue, the circle's orange at 88 % over nothing (a colour multiplied
    // by its alpha, or channels swapped, would show here), a clear corner.
    const QImage picture = icon.pixmap(QSize(48, 48)).toImage().convertToFormat(QImage::Format_ARGB32);
    // Fatal, since the pixel positions below hold only in a picture of 48 by 48.
    ASSERT_EQ(picture.size(), QSize(48, 48));
    const auto near = [](QRgb seen, QRgb expected) {
        return std::abs(qRed(seen) - qRed(expected)) <= 2 && std::abs(qGreen(seen) - qGreen(expected)) <= 2 &&
               std::abs(qBlue(seen) - qBlue(expected)) <= 2 && std::abs(qAlpha(seen) - qAlpha(expected)) <= 2;
    };
    EXPECT_TRUE(near(picture.pixel(9, 36), qRgba(0x3b, 0x78, 0xc4, 0xff))) << std::hex << picture.pixel(9, 36);
    // Alpha 0xe0 is 224 of 255, the 88 %. Multiplied by it, the red of 242 would be about 213, far
    // beyond the tolerance of 2.
    EXPECT_TRUE(near(picture.pixel(33, 18), qRgba(0xf2, 0xa6, 0x3a, 0xe0))) << std::hex << picture.pixel(33, 18);
    EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0);
}

TEST_F(Form1Test, TabOrderFollowsTheDefinition)
{
    std::vector<std::string> order;
    QWidget* first = widgetOf(*Form1->ComboBox1);
    // The focus chain is a ring, so the walk ends when it is back at its start; the test comes
    // after the step because w equals first at the beginning.
    QWidget* w = first;
    do {
        // The ring also holds widgets where Tab does not stop. isVisibleTo asks about visibility
        // relative to the form, so a field hidden by the form is left out whether or not the
        // window is on the screen.
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(widgetOf(*Form1)) && !w->objectName().isEmpty())
            order.push_back(w->objectName().toStdString());
        w = w->nextInFocusChain();
    } while (w != first);
    EXPECT_EQ(order,
              (std::vector<std::string>{"ComboBox1", "Edit1", "Edit2", "Button1", "ComboBox2", "ComboBox3", "Button2"}));
}
