// The forms library's controls drawn with Qt Widgets: a label, a field, a
// combo box, a button, a group box.

#include "framework/forms/qt/QtPeers.h"

#include "framework/forms/qt/QtAccessibility.h"
#include "framework/forms/qt/QtText.h"
#include "framework/forms/qt/QtTextScale.h"

#include <QAccessible>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QWidget>

#include <memory>

namespace forms::backend {
namespace {

// ContainerPeer and QtContainer are unrelated bases, so only a dynamic_cast leads from one to the
// other; a parent that is no QtContainer throws std::bad_cast here, before the control's widget is
// made.
QWidget* containerOf(ContainerPeer& parent) { return dynamic_cast<QtContainer&>(parent).container(); }

// What every Qt control peer shares. The widget belongs to its parent
// widget: when the window goes first, its widgets go with it.
template <class Interface, class Widget>
class QtPeer : public Interface, public QtWidgetHolder {
public:
    explicit QtPeer(Widget* widget) : widget_(widget) {}
    // widget_ turns null by itself once a parent widget has deleted the widget, and deleting null
    // does nothing, so the peer and the window may go in either order.
    ~QtPeer() override { delete widget_.data(); }

    void setName(const std::string& name) override { widget_->setObjectName(toQt(name)); }
    void setBounds(const Bounds& b) override { place(widget_, b); }
    void setVisible(bool visible) override { widget_->setVisible(visible); }
    void setAccessibleName(const std::string& name) override { widget_->setAccessibleName(toQt(name)); }
    void silence() override
    {
        if (widget_)
            widget_->blockSignals(true);
    }

    Widget* widget() const { return widget_.data(); }
    QWidget* heldWidget() const override { return widget(); }

private:
    QPointer<Widget> widget_;
};

class QtLabel final : public QtPeer<LabelPeer, QLabel> {
public:
    explicit QtLabel(QWidget* parent) : QtPeer(new QLabel(parent))
    {
        // Left to itself Qt guesses the format and would render a caption that looks like HTML.
        widget()->setTextFormat(Qt::PlainText);
        widget()->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }

    void setCaption(const std::string& caption) override
    {
        widget()->setText(toQt(caption));
        announceFocusControlName();
        // Captions set in quick succession share one announcement: the first queues it, the next
        // ones find announcementDue_ set, and the queued call reads whatever caption stands by
        // then. Three changes in one handler are read once, as the third.
        if (announces_ && !announcementDue_) {
            // After the handler that set it, which may set it again.
            announcementDue_ = true;
            // The label is the context object: Qt drops the queued call when the label is deleted,
            // which ~QtPeer does, so the lambda cannot run after its peer is gone.
            QMetaObject::invokeMethod(
                widget(),
                [this] {
                    announcementDue_ = false;
                    announce(widget());
                },
                Qt::QueuedConnection);
        }
    }
    void setWordWrap(bool wrap) override { widget()->setWordWrap(wrap); }
    // Call it after setBounds(), which ends the fitting, and again after a new caption, as
    // setCaption() does not resize.
    void fitToCaption() override { fitToText(widget()); }
    void setFocusControl(ControlPeer* control) override
    {
        // The peer's widget is reached by a cast across to QtWidgetHolder, which throws
        // std::bad_cast for a peer that is none. Null unlinks the label.
        buddy_ = control ? dynamic_cast<QtWidgetHolder&>(*control).heldWidget() : nullptr;
        widget()->setBuddy(buddy_);
        announceFocusControlName();
    }
    void setAnnouncesChanges(bool announces) override
    {
        if (announces == announces_)
            return;
        announces_ = announces;
        setAnnouncing(widget(), announces);
    }

private:
    void announceFocusControlName() const
    {
        // Qt reads a labelled control's name from its label but tells the
        // screen reader only of the label's own change.
        if (!buddy_)
            return;
        QAccessibleEvent changed(buddy_.data(), QAccessible::NameChanged);
        QAccessible::updateAccessibility(&changed);
    }

    QPointer<QWidget> buddy_;
    bool announces_ = false;
    bool announcementDue_ = false;
};

class QtEdit final : public QtPeer<EditPeer, QLineEdit> {
public:
    // QLineEdit cuts text beyond the limit even when code sets it, so text() can return less than
    // setText() was given.
    explicit QtEdit(QWidget* parent) : QtPeer(new QLineEdit(parent)) { widget()->setMaxLength(fieldCapacity); }

    void setText(const std::string& text) override { widget()->setText(toQt(text)); }
    std::string text() const override { return fromQt(widget()->text()); }
};

class QtComboBox final : public QtPeer<ComboBoxPeer, QComboBox> {
public:
    explicit QtComboBox(QWidget* parent) : QtPeer(new QComboBox(parent))
    {
        QComboBox* box = widget();
        // Comes first: until the box is editable it has no line edit to limit or connect to.
        box->setEditable(true);
        box->lineEdit()->setMaxLength(fieldCapacity);
        // With Qt's default policy Enter would add the typed text to the list, and indexes could
        // stop matching the items given to setItems().
        box->setInsertPolicy(QComboBox::NoInsert);
        // No completion: what the user types stays exactly what they typed.
        box->setCompleter(nullptr);
        // activated and textEdited come from the user's actions, not from setCurrentIndex() or
        // setText(). The callbacks are tested at each signal, since they can be assigned only
        // after construction and calling an empty std::function throws.
        QObject::connect(box, &QComboBox::activated, box, [this](int index) {
            if (onPicked)
                onPicked(index);
        });
        QObject::connect(box->lineEdit(), &QLineEdit::textEdited, box, [this] {
            if (onEdited)
                onEdited();
        });
    }

    void setItems(const std::vector<std::string>& items) override
    {
        QComboBox* box = widget();
        const QSignalBlocker quiet(box);
        // clear() and the index changes below overwrite the field, so its text is kept here and
        // put back last. With "ab" typed and the items x and y, the field shows x, then nothing,
        // then "ab" again.
        const QString text = box->currentText();
        box->clear();
        for (const auto& item : items)
            box->addItem(toQt(item));
        // Adding to an empty box would select its first item.
        box->setCurrentIndex(-1);
        box->setEditText(text);
    }
    void select(int index) override
    {
        const QSignalBlocker quiet(widget());
        widget()->setCurrentIndex(index);
    }
    void setText(const std::string& text) override
    {
        const QSignalBlocker quiet(widget());
        widget()->setEditText(toQt(text));
    }
    std::string text() const override { return fromQt(widget()->currentText()); }
    void highlight(int index) override
    {
        QComboBox* box = widget();
        if (box->currentIndex() == index)
            return;
        const QSignalBlocker quiet(box);
        QLineEdit* line = box->lineEdit();
        // setCurrentIndex() may write to the field and leave the cursor at its end, so the
        // position is read before it and restored after.
        const int cursor = line->cursorPosition();
        box->setCurrentIndex(index);
        line->setCursorPosition(cursor);
    }
};

class QtButton final : public QtPeer<ButtonPeer, QPushButton> {
public:
    explicit QtButton(QWidget* parent) : QtPeer(new QPushButton(parent))
    {
        // Enter presses the focused button too, as users expect, not only Space.
        widget()->setAutoDefault(true);
        QObject::connect(widget(), &QPushButton::clicked, widget(), [this] {
            if (onClicked)
                onClicked();
        });
    }

    void setCaption(const std::string& caption) override { widget()->setText(toQt(caption)); }
};

// Plays two parts: a control inside its parent, and the parent of others. Deleting the QGroupBox
// deletes the widgets made in it, and their peers are left with null pointers.
class QtGroupBox final : public QtPeer<GroupBoxPeer, QGroupBox>, public QtContainer {
public:
    explicit QtGroupBox(QWidget* parent) : QtPeer(new QGroupBox(parent)) {}

    void setCaption(const std::string& caption) override { widget()->setTitle(toQt(caption)); }
    QWidget* container() const override { return widget(); }
};

} // namespace

std::unique_ptr<LabelPeer> createLabel(ContainerPeer& parent) { return std::make_unique<QtLabel>(containerOf(parent)); }
std::unique_ptr<EditPeer> createEdit(ContainerPeer& parent) { return std::make_unique<QtEdit>(containerOf(parent)); }
std::unique_ptr<ComboBoxPeer> createComboBox(ContainerPeer& parent)
{
    return std::make_unique<QtComboBox>(containerOf(parent));
}
std::unique_ptr<ButtonPeer> createButton(ContainerPeer& parent)
{
    return std::make_unique<QtButton>(containerOf(parent));
}
std::unique_ptr<GroupBoxPeer> createGroupBox(ContainerPeer& parent)
{
    return std::make_unique<QtGroupBox>(containerOf(parent));
}

} // namespace forms::backend
