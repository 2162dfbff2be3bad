#include "framework/forms/Controls.h"

#include "framework/forms/Application.h"
#include "framework/forms/QtText.h"

#include <QAccessible>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

TControl::TControl(QWidget* widget)
    : Visible{[this] { return !widget_->isHidden(); }, [this](bool visible) { widget_->setVisible(visible); }},
      AccessibleName{[this] { return fromQt(widget_->accessibleName()); },
                     [this](const std::string& name) { widget_->setAccessibleName(toQt(name)); }},
      widget_(widget)
{
}

void TControl::fire(const TNotifyEvent& event)
{
    if (event)
        Application->runHandler([&] { event(this); });
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    widget_->setGeometry(left, top, width, height);
}

// --- TLabel ---

TLabel::TLabel(QWidget* parent)
    : TControl(new QLabel(parent)),
      Caption{[this] { return fromQt(label()->text()); },
              [this](const std::string& caption) {
                  label()->setText(toQt(caption));
                  fitToCaption();
                  announceFocusControlName();
              }},
      AutoSize{[this] { return autoSize_; },
               [this](bool autoSize) {
                   autoSize_ = autoSize;
                   fitToCaption();
               }},
      WordWrap{[this] { return label()->wordWrap(); }, [this](bool wrap) { label()->setWordWrap(wrap); }},
      FocusControl{[this] { return focusControl_; },
                   [this](TControl* control) {
                       focusControl_ = control;
                       label()->setBuddy(control ? control->widget() : nullptr);
                       announceFocusControlName();
                   }}
{
    // A caption is shown as written, never read as markup.
    label()->setTextFormat(Qt::PlainText);
    label()->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

QLabel* TLabel::label() const { return static_cast<QLabel*>(widget()); }

void TLabel::fitToCaption()
{
    if (autoSize_)
        label()->resize(label()->sizeHint());
}

void TLabel::announceFocusControlName() const
{
    // Qt reads a labelled control's name from its label but tells the
    // screen reader only of the label's own change.
    if (!focusControl_)
        return;
    QAccessibleEvent changed(focusControl_->widget(), QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
}

// --- TEdit ---

TEdit::TEdit(QWidget* parent)
    : TControl(new QLineEdit(parent)),
      Text{[this] { return fromQt(edit()->text()); }, [this](const std::string& text) { edit()->setText(toQt(text)); }}
{
}

QLineEdit* TEdit::edit() const { return static_cast<QLineEdit*>(widget()); }

// --- TComboBox ---

TComboBox::TComboBox(QWidget* parent)
    : TControl(new QComboBox(parent)),
      Items{[this] {
                std::vector<std::string> items;
                for (int i = 0; i < box()->count(); ++i)
                    items.push_back(fromQt(box()->itemText(i)));
                return items;
            },
            [this](const std::vector<std::string>& items) {
                const QSignalBlocker quiet(box());
                const QString text = box()->currentText();
                box()->clear();
                for (const auto& item : items)
                    box()->addItem(toQt(item));
                // Adding to an empty box would select its first item.
                box()->setCurrentIndex(-1);
                box()->setEditText(text);
                itemIndex_ = -1;
            }},
      ItemIndex{[this] { return itemIndex_; }, [this](int index) { setItemIndex(index); }},
      Text{[this] { return fromQt(box()->currentText()); }, [this](const std::string& text) { setText(text); }}
{
    QComboBox* combo = box();
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    // No completion: what the user types stays exactly what they typed.
    combo->setCompleter(nullptr);
    QObject::connect(combo, &QComboBox::activated, combo, [this](int index) { userPicked(index); });
    QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, combo, [this] { userEdited(); });
}

QComboBox* TComboBox::box() const { return static_cast<QComboBox*>(widget()); }

void TComboBox::setItemIndex(int index)
{
    if (index < -1 || index >= box()->count())
        index = -1;
    const QSignalBlocker quiet(box());
    box()->setCurrentIndex(index);
    itemIndex_ = index;
}

void TComboBox::setText(const std::string& text)
{
    const QSignalBlocker quiet(box());
    box()->setEditText(toQt(text));
    // The selection never contradicts the text.
    if (itemIndex_ >= 0 && box()->itemText(itemIndex_) != box()->currentText())
        itemIndex_ = -1;
}

void TComboBox::userPicked(int index)
{
    // The box also reports an item as picked when the user leaves it with
    // the text of the item already selected: that is no change.
    if (index == itemIndex_)
        return;
    itemIndex_ = index;
    fire(OnChange);
}

void TComboBox::userEdited()
{
    QLineEdit* line = box()->lineEdit();
    itemIndex_ = box()->findText(line->text(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (itemIndex_ >= 0 && box()->currentIndex() != itemIndex_) {
        // Keep the drop-down's highlight on the matching item without moving
        // the user's cursor.
        const QSignalBlocker quiet(box());
        const int cursor = line->cursorPosition();
        box()->setCurrentIndex(itemIndex_);
        line->setCursorPosition(cursor);
    }
    fire(OnChange);
}

// --- TButton ---

TButton::TButton(QWidget* parent)
    : TControl(new QPushButton(parent)),
      Caption{[this] { return fromQt(button()->text()); },
              [this](const std::string& caption) { button()->setText(toQt(caption)); }}
{
    // Enter presses the focused button too, as users expect, not only Space.
    button()->setAutoDefault(true);
    QObject::connect(button(), &QPushButton::clicked, button(), [this] { fire(OnClick); });
}

QPushButton* TButton::button() const { return static_cast<QPushButton*>(widget()); }

// --- TGroupBox ---

TGroupBox::TGroupBox(QWidget* parent)
    : TControl(new QGroupBox(parent)),
      Caption{[this] { return fromQt(groupBox()->title()); },
              [this](const std::string& caption) { groupBox()->setTitle(toQt(caption)); }}
{
}

QGroupBox* TGroupBox::groupBox() const { return static_cast<QGroupBox*>(widget()); }
