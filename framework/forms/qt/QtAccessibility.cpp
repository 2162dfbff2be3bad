#include "framework/forms/qt/QtAccessibility.h"

#include <QAbstractItemView>
#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>

namespace {

// On Linux Qt names every combo box by its current text and leaves its label
// to a relation, so a reader announces the slot selectors as "1" and the
// kind selector as "Négyzet". This one is named like any other input: by
// its accessible name or the label whose buddy it is; its text is its value.
class NamedComboBox : public QAccessibleWidget {
public:
    explicit NamedComboBox(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return box()->currentText();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = box()->view()->isVisible();
        s.editable = box()->isEditable();
        return s;
    }

    // The drop-down list, then the text field of an editable box.
    int childCount() const override { return box()->lineEdit() ? 2 : 1; }

    QAccessibleInterface* child(int index) const override
    {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(box()->view());
        if (index == 1 && box()->lineEdit())
            return QAccessible::queryAccessibleInterface(box()->lineEdit());
        return nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child)
            return -1;
        if (child->object() == box()->view())
            return 0;
        if (box()->lineEdit() && child->object() == box()->lineEdit())
            return 1;
        return -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override
    {
        QLineEdit* line = box()->lineEdit();
        if (line && QRect(line->mapToGlobal(QPoint(0, 0)), line->size()).contains(x, y))
            return child(1);
        return nullptr;
    }

    // The box is the focus proxy of its text field, which itself never has
    // the focus; the reader should still land in the field.
    QAccessibleInterface* focusChild() const override { return box()->lineEdit() ? child(1) : nullptr; }

    QStringList actionNames() const override { return QStringList{showMenuAction()} + QAccessibleWidget::actionNames(); }

    void doAction(const QString& action) override
    {
        if (action != showMenuAction())
            return QAccessibleWidget::doAction(action);
        if (box()->view()->isVisible())
            box()->hidePopup();
        else
            box()->showPopup();
    }

    QStringList keyBindingsForAction(const QString& action) const override
    {
        if (action == showMenuAction())
            return {QStringLiteral("Alt+Down")};
        return QAccessibleWidget::keyBindingsForAction(action);
    }

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // Orca 48 reads no group around a focused combo box (Orca 43 did), so
    // Tab into a group box would not say which group the user is in: the
    // group's title describes the box. Qt 6.8 is the first with the
    // relation; readers read a description after the box's value.
    QList<std::pair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation match) const override
    {
        auto result = QAccessibleWidget::relations(match);
        auto* group = qobject_cast<QGroupBox*>(box()->parentWidget());
        if ((match & QAccessible::DescriptionFor) && group && !group->title().isEmpty())
            if (QAccessibleInterface* title = QAccessible::queryAccessibleInterface(group))
                result.emplace_back(title, QAccessible::DescriptionFor);
        return result;
    }
#endif

private:
    QComboBox* box() const { return static_cast<QComboBox*>(widget()); }
};

// Orca reads no label that changes away from the focus, whatever the event;
// a notification it reads when it shows up. Qt 6.4 can send neither an
// announcement nor a live region's attributes.
constexpr char announcingProperty[] = "formsAnnouncing";

class AnnouncingLabel : public QAccessibleWidget {
public:
    explicit AnnouncingLabel(QLabel* label) : QAccessibleWidget(label, QAccessible::Notification) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<QLabel*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

// The text of a message box, read as the description of its button; its
// own relation to the button keeps readers from reading it apart as well.
constexpr char describesProperty[] = "formsDescribes";

class DescribingLabel : public QAccessibleWidget {
public:
    explicit DescribingLabel(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<QLabel*>(widget())->text();
        return QAccessibleWidget::text(t);
    }

    QList<std::pair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation match) const override
    {
        auto result = QAccessibleWidget::relations(match);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        constexpr QAccessible::Relation describes = QAccessible::Described;
#else
        // No relation for a description before Qt 6.8.
        constexpr QAccessible::Relation describes = QAccessible::Labelled;
#endif
        const auto described = widget()->property(describesProperty).value<QPointer<QObject>>();
        if ((match & describes) && described)
            if (QAccessibleInterface* control = QAccessible::queryAccessibleInterface(described))
                result.emplace_back(control, describes);
        return result;
    }
};

QAccessibleInterface* formsLibraryInterfaces(const QString& className, QObject* object)
{
    if (className == QLatin1String("QLabel") && object->property(describesProperty).isValid())
        return new DescribingLabel(static_cast<QLabel*>(object));
    if (className == QLatin1String("QLabel") && object->property(announcingProperty).toBool())
        return new AnnouncingLabel(static_cast<QLabel*>(object));
    if (className == QLatin1String("QComboBox"))
        if (auto* box = qobject_cast<QComboBox*>(object))
            return new NamedComboBox(box);
    // A form is a plain QWidget, which Qt presents as a filler; readers
    // announce a window by its frame.
    if (className == QLatin1String("QWidget") && object->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(object);
        if (widget->windowType() == Qt::Window)
            return new QAccessibleWidget(widget, QAccessible::Window);
    }
    return nullptr;
}

} // namespace

void installAccessibility() { QAccessible::installFactory(formsLibraryInterfaces); }

void setAnnouncing(QLabel* label, bool announcing)
{
    label->setProperty(announcingProperty, announcing);
    // A reader may have asked for the label already and been given the other
    // kind: it is made anew, from the factory above.
    if (QAccessible::isActive()) {
        QAccessibleInterface* known = QAccessible::queryAccessibleInterface(label);
        if (known && (known->role() == QAccessible::Notification) != announcing)
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(known));
    }
}

void readTextWithButton(QMessageBox& box, QAbstractButton* button)
{
    // A reader reads a box's text as the box shows up; but when the box is
    // quicker than the reader's echo of the key that opened it (Orca 48
    // takes keys apart from the program), the echo cuts the text short.
    // The focus on the button is read after the echo.
    QLabel* text = nullptr;
    for (QLabel* label : box.findChildren<QLabel*>())
        if (label->text() == box.text()) {
            text = label;
            break;
        }
    if (!text || !button)
        return;
    button->setAccessibleDescription(text->text());
    text->setProperty(describesProperty, QVariant::fromValue(QPointer<QObject>(button)));
    if (QAccessible::isActive())
        if (QAccessibleInterface* known = QAccessible::queryAccessibleInterface(text);
            known && !dynamic_cast<DescribingLabel*>(known))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(known));
}

void announce(QLabel* label)
{
    if (label->text().isEmpty() || !label->isVisible())
        return;
    QAccessibleEvent shown(label, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}
