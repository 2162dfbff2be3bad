// The window worked by keyboard alone: every key goes to whatever widget has
// the focus, as a keyboard delivers it, never to a chosen control. Built once
// for each program; the message of a failed recording is each one's own.

#include "framework/forms/qt/QtWidgets.h"
#include "tests/support/Form1Fixture.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <chrono>

namespace {

const std::string emptyFieldMessage = poli ? prompt : notAnInteger("");

// What the event loop does between two key presses.
void settle() { QCoreApplication::processEvents(); }

std::string focused()
{
    settle();
    QWidget* widget = QApplication::focusWidget();
    return widget ? widget->objectName().toStdString() : "(nothing)";
}

void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    settle();
    QWidget* widget = QApplication::focusWidget();
    ASSERT_NE(widget, nullptr) << "no widget has the focus";
    QTest::keyClick(widget, key, modifiers);
}

void typeText(const char* text)
{
    settle();
    QWidget* widget = QApplication::focusWidget();
    ASSERT_NE(widget, nullptr) << "no widget has the focus";
    QTest::keyClicks(widget, text);
}

// A real Qt message box, closed by the given key sent to the box's focused
// button once it is up.
class RealMessageBox {
public:
    explicit RealMessageBox(Qt::Key closingKey) : previous_(setMessageBoxPresenter({}))
    {
        poll_.setInterval(10);
        QObject::connect(&poll_, &QTimer::timeout, [this, closingKey] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            // The key goes to the box only once the box has the keyboard: sent
            // earlier it could reach the window's button and open another box.
            const auto now = std::chrono::steady_clock::now();
            if (!seen_) {
                seen_ = true;
                deadline_ = now + std::chrono::seconds(30);
            }
            const bool ready = box->isAncestorOf(QApplication::focusWidget());
            if (!ready && now < deadline_)
                return;
            poll_.stop();
            text = box->text().toStdString();
            for (QAbstractButton* button : box->buttons())
                buttons.push_back(button->text().toStdString());
            focusInBox = ready;
            if (ready)
                QTest::keyClick(QApplication::focusWidget(), closingKey);
            // Never leave a box open: the test would hang in it.
            if (QApplication::activeModalWidget() == box) {
                stillOpen = true;
                box->reject();
            }
        });
        poll_.start();
    }
    ~RealMessageBox() { setMessageBoxPresenter(previous_); }
    RealMessageBox(const RealMessageBox&) = delete;
    RealMessageBox& operator=(const RealMessageBox&) = delete;

    std::string text;
    std::vector<std::string> buttons;
    bool focusInBox = false;
    bool stillOpen = false;

private:
    MessageBoxPresenter previous_;
    QTimer poll_;
    bool seen_ = false;
    std::chrono::steady_clock::time_point deadline_{};
};

class KeyboardTest : public Form1Test {
protected:
    void SetUp() override
    {
        Form1Test::SetUp();
        ASSERT_TRUE(QTest::qWaitForWindowActive(widgetOf(*Form1)));
    }
};

TEST_F(KeyboardTest, TheKindSelectorHasTheFocusAtStart) { EXPECT_EQ(focused(), "ComboBox1"); }

TEST_F(KeyboardTest, RecordsAndListsAShapeWithoutAMouse)
{
    // The drop-down by Alt+Down, an item by arrow and Enter.
    key(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(qobject_cast<QComboBox*>(widgetOf(*Form1->ComboBox1))->view()->isVisible());
    key(Qt::Key_Up);
    key(Qt::Key_Return);
    EXPECT_EQ(Form1->ComboBox1->Text, "Kör");
    EXPECT_EQ(Form1->Label1->Caption, "Sugár :");

    key(Qt::Key_Tab);
    EXPECT_EQ(focused(), "Edit1");
    key(Qt::Key_Tab);
    EXPECT_EQ(focused(), "Button1") << "the hidden Edit2 is skipped";

    {
        // Nothing typed yet: a real message box, closed with Enter.
        RealMessageBox box(Qt::Key_Return);
        key(Qt::Key_Return);
        EXPECT_EQ(box.text, emptyFieldMessage);
        EXPECT_EQ(box.buttons, std::vector<std::string>{"OK"});
        EXPECT_TRUE(box.focusInBox) << "the box's button has the focus";
        EXPECT_FALSE(box.stillOpen) << "Enter did not close the box";
    }
    EXPECT_EQ(focused(), "Button1");

    key(Qt::Key_Tab, Qt::ShiftModifier);
    typeText("5");
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    EXPECT_EQ(focused(), "ComboBox2");
    key(Qt::Key_Down);
    EXPECT_EQ(Form1->ComboBox2->Text, "2");
    key(Qt::Key_Tab, Qt::ShiftModifier);
    key(Qt::Key_Space);
    auto* circle = dynamic_cast<TCircle*>(shapes[2]);
    ASSERT_NE(circle, nullptr) << "Space on Új felvétele recorded nothing into slot 2";
    EXPECT_EQ(circle->sugar, 5);

    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    EXPECT_EQ(focused(), "ComboBox3");
    key(Qt::Key_Down);
    key(Qt::Key_Tab);
    EXPECT_EQ(focused(), "Button2");
    key(Qt::Key_Enter);
    EXPECT_EQ(label5().rfind("A kiválasztott elem típusa TCircle. Kerülete: 31,4159265358979 Területe: 78,5", 0), 0u)
        << label5();
    EXPECT_TRUE(messages.boxes().empty());
}

TEST_F(KeyboardTest, EscapeClosesAMessageBox)
{
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    ASSERT_EQ(focused(), "Button1");
    RealMessageBox box(Qt::Key_Escape);
    key(Qt::Key_Space);
    EXPECT_EQ(box.text, emptyFieldMessage);
    EXPECT_FALSE(box.stillOpen) << "Escape did not close the box";
}

// Run under an English LANG: Qt's texts come in Hungarian all the same.
TEST_F(KeyboardTest, QtsOwnTextsAreHungarian)
{
    auto* edit = qobject_cast<QLineEdit*>(widgetOf(*Form1->Edit1));
    std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
    std::vector<std::string> items;
    for (QAction* action : menu->actions())
        if (!action->isSeparator())
            items.push_back(action->text().remove('&').section('\t', 0, 0).toStdString());
    EXPECT_EQ(items, (std::vector<std::string>{"Visszavonás", "Újra", "Kivágás", "Másolás", "Beillesztés", "Törlés",
                                               "Összes kijelölése"}));
    QMessageBox box(QMessageBox::NoIcon, "", "", QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text().toStdString(), "Mégse");
}

} // namespace
