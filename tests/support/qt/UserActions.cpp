/*
 * Turns the tests' user verbs into QTest events on the Qt widgets that widgetOf finds for the
 * controls. Typing and pasting narrow a plain field or a combo box down to its QLineEdit, then
 * share retype or pasteInto. Picking and pressing go through mouse clicks instead.
 */
#include "tests/support/UserActions.h"

#include "framework/forms/qt/QtWidgets.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Types each character as a key press that carries it; QTest's own
// keyClicks knows only ASCII keys.
void typeCharacters(QWidget* widget, const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Printable ASCII, space to tilde, has real key codes; a letter such as ő (U+0151) goes on
        // to the event below, which carries it as text.
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F) {
            QTest::keyClick(widget, static_cast<char>(c.unicode()));
            continue;
        }
        QString character(c);
        // A code point past U+FFFF is two QChars: U+1F600 is D83D DE00. Both halves go in one
        // event, and ++i keeps the second from being sent again by itself.
        if (c.isHighSurrogate() && i + 1 < text.size())
            character += text[++i];
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, character, Qt::NoModifier);
    }
}

void retype(QLineEdit* line, const std::string& text)
{
    QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
    // Typing no characters would leave the selected text in place, so an empty text needs the
    // Delete key.
    if (text.empty())
        QTest::keyClick(line, Qt::Key_Delete);
    else
        typeCharacters(line, QString::fromStdString(text));
}

void pasteInto(QLineEdit* line, const std::string& text, PasteAt where)
{
    // This overwrites the application's clipboard, and the text stays there after the paste.
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
    if (where == PasteAt::Replacing)
        QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
    else
        QTest::keyClick(line, Qt::Key_End);
    QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
}

} // namespace

void pick(TComboBox* control, const std::string& item)
{
    auto* box = qobject_cast<QComboBox*>(widgetOf(*control));
    const int index = box->findText(QString::fromStdString(item));
    ASSERT_GE(index, 0) << "no item " << item;
    box->showPopup();
    QAbstractItemView* view = box->view();
    // Asked for after showPopup, when the list has its popup layout; the result is in viewport
    // coordinates, where the click lands.
    const QRect itemRect = view->visualRect(view->model()->index(index, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, itemRect.center());
    ASSERT_FALSE(view->isVisible()) << "the drop-down stayed open";
}

void type(TEdit* field, const std::string& text) { retype(qobject_cast<QLineEdit*>(widgetOf(*field)), text); }

void type(TComboBox* box, const std::string& text)
{
    // Needs an editable combo box, as lineEdit() is null for any other.
    retype(qobject_cast<QComboBox*>(widgetOf(*box))->lineEdit(), text);
}

void paste(TEdit* field, const std::string& text, PasteAt where)
{
    pasteInto(qobject_cast<QLineEdit*>(widgetOf(*field)), text, where);
}

void paste(TComboBox* box, const std::string& text, PasteAt where)
{
    pasteInto(qobject_cast<QComboBox*>(widgetOf(*box))->lineEdit(), text, where);
}

void press(TButton* button) { QTest::mouseClick(widgetOf(*button), Qt::LeftButton); }
