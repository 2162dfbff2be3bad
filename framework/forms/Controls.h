#pragma once

#include "framework/forms/Property.h"
#include "framework/runtime/TObject.h"

#include <functional>
#include <string>
#include <vector>

class QWidget;
class QLabel;
class QLineEdit;
class QComboBox;
class QPushButton;
class QGroupBox;

// An event handler; Sender is the control whose event it is.
using TNotifyEvent = std::function<void(TObject* Sender)>;

class TComponent : public TObject {
public:
    std::string Name;
};

// A control wraps one widget. The widget belongs to its parent widget, the
// control object to its form.
class TControl : public TComponent {
public:
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;

    Property<bool> Visible;
    // What screen readers call the control when no label names it.
    Property<std::string> AccessibleName;

    void SetBounds(int left, int top, int width, int height);

    // The widget that draws the control, for the framework's own Qt code and
    // for tests that drive it.
    QWidget* widget() const { return widget_; }

protected:
    explicit TControl(QWidget* widget);

    // Runs one of the control's events, if it has a handler, through the
    // application, which reports whatever the handler throws.
    void fire(const TNotifyEvent& event);

private:
    QWidget* widget_;
};

// A text the user reads. With AutoSize it takes the size of its caption.
class TLabel : public TControl {
public:
    explicit TLabel(QWidget* parent);

    Property<std::string> Caption;
    Property<bool> AutoSize;
    Property<bool> WordWrap;
    // The control the label names: screen readers read the caption as that
    // control's name, and follow it when the caption changes.
    Property<TControl*> FocusControl;

private:
    QLabel* label() const;
    void fitToCaption();
    void announceFocusControlName() const;
    bool autoSize_ = true;
    TControl* focusControl_ = nullptr;
};

class TEdit : public TControl {
public:
    explicit TEdit(QWidget* parent);

    Property<std::string> Text;

private:
    QLineEdit* edit() const;
};

// An editable drop-down: the user picks an item or types any text. ItemIndex
// is the picked item, or after typing the item whose text equals the typed
// text exactly, or -1. Typing never adds items. OnChange runs for the user's
// changes only, never when code sets ItemIndex or Text.
class TComboBox : public TControl {
public:
    explicit TComboBox(QWidget* parent);

    Property<std::vector<std::string>> Items;
    Property<int> ItemIndex;
    Property<std::string> Text;
    TNotifyEvent OnChange;

private:
    QComboBox* box() const;
    void setItemIndex(int index);
    void setText(const std::string& text);
    void userPicked(int index);
    void userEdited();
    int itemIndex_ = -1;
};

class TButton : public TControl {
public:
    explicit TButton(QWidget* parent);

    Property<std::string> Caption;
    TNotifyEvent OnClick;

private:
    QPushButton* button() const;
};

// A framed, captioned group; the parent of the controls inside it.
class TGroupBox : public TControl {
public:
    explicit TGroupBox(QWidget* parent);

    Property<std::string> Caption;

private:
    QGroupBox* groupBox() const;
};
