// The forms library's window on Qt: every way a Qt user changes a combo
// box, what Return and Tab do to a typed text, labels that show text as text.

#include "framework/forms/qt/QtWidgets.h"
#include "tests/framework/TestForm.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QWheelEvent>

namespace {

QComboBox* kindBox(const TestForm& form) { return qobject_cast<QComboBox*>(widgetOf(*form.Kind)); }

TEST_F(FormsTest, OnChangeRunsForEveryWayTheUserChangesTheComboBox)
{
    pick(form->Kind, "Ötszög");
    QTest::keyClick(kindBox(*form), Qt::Key_Up);
    QWheelEvent wheel(QPointF(10, 10), kindBox(*form)->mapToGlobal(QPointF(10, 10)), {}, QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(kindBox(*form), &wheel);
    EXPECT_EQ(form->changes, (std::vector<int>{2, 1, 2})) << "pick, key, wheel";

    // Typing changes the text at every key.
    form->changes.clear();
    type(form->Kind, "Ötszög");
    EXPECT_EQ(form->changes, (std::vector<int>{-1, -1, -1, -1, -1, 2}));
    form->changes.clear();
    QTest::keyClick(kindBox(*form)->lineEdit(), Qt::Key_Backspace);
    EXPECT_EQ(form->changes, std::vector<int>{-1});
}

TEST_F(FormsTest, ReturnAndTabLeaveTheTypedTextAndTheItems)
{
    type(form->Kind, "Négyzet ");
    QTest::keyClick(kindBox(*form)->lineEdit(), Qt::Key_Return);
    QTest::keyClick(kindBox(*form), Qt::Key_Tab);
    EXPECT_EQ(form->Kind->Items.get(), (std::vector<std::string>{"Kör", "Négyzet", "Ötszög"}));
    EXPECT_EQ(form->Kind->Text, "Négyzet ") << "the typed text stays as typed";
}

TEST_F(FormsTest, LabelsShowTextAsText)
{
    EXPECT_EQ(qobject_cast<QLabel*>(widgetOf(*form->Caption))->textFormat(), Qt::PlainText);
}

} // namespace
