/*
 * Drives the controls' Qt widgets with QTest's key and mouse events, so a test's input takes the
 * path of a user's. Both type overloads find the line edit behind their control and meet in
 * retype. The recorder's members at the end catch the boxes that such input brings up.
 */
#include "tests/support/UserActions.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

void retype(QLineEdit* line, const std::string& text)
{
    QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
    if (text.empty())
        QTest::keyClick(line, Qt::Key_Delete);
    else
        QTest::keyClicks(line, QString::fromStdString(text));
}

} // namespace

void pick(TComboBox* control, const std::string& item)
{
    auto* box = qobject_cast<QComboBox*>(control->widget());
    // findText gives -1 for an absent item. The assertion then leaves pick alone, and the calling
    // test runs on.
    const int index = box->findText(QString::fromStdString(item));
    ASSERT_GE(index, 0) << "no item " << item;
    box->showPopup();
    QAbstractItemView* view = box->view();
    // The rectangle is in the viewport's coordinates, so the click below goes to the viewport and
    // not to the view.
    const QRect itemRect = view->visualRect(view->model()->index(index, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, itemRect.center());
    ASSERT_FALSE(view->isVisible()) << "the drop-down stayed open";
}

void type(TEdit* field, const std::string& text) { retype(qobject_cast<QLineEdit*>(field->widget()), text); }

void type(TComboBox* box, const std::string& text)
{
    // The combo box must be editable: lineEdit() is null otherwise.
    retype(qobject_cast<QComboBox*>(box->widget())->lineEdit(), text);
}

void press(TButton* button) { QTest::mouseClick(button->widget(), Qt::LeftButton); }

MessageBoxRecorder::MessageBoxRecorder()
    : previous_(setMessageBoxPresenter([this](const MessageBoxContent& box) { boxes_.push_back(box); }))
{
}

MessageBoxRecorder::~MessageBoxRecorder() { setMessageBoxPresenter(previous_); }

std::vector<std::string> MessageBoxRecorder::takeTexts()
{
    std::vector<std::string> texts;
    for (const auto& box : boxes_)
        texts.push_back(box.text);
    boxes_.clear();
    return texts;
}
