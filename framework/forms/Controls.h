#pragma once

#include "framework/forms/Component.h"
#include "framework/forms/Property.h"
#include "framework/forms/backend/Peers.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// An event handler; Sender is the control whose event it is.
using TNotifyEvent = std::function<void(TObject* Sender)>;

// A control: what it means here, drawn by a peer of the backend. The control
// object belongs to its form.
class TControl : public TComponent {
public:
    Property<bool> Visible;
    // What screen readers call the control when no label names it.
    Property<std::string> AccessibleName;

    void SetBounds(int left, int top, int width, int height);

    // The backend's drawing of the control, for the backend's own code and
    // for tests that drive it.
    forms::backend::ControlPeer& peer() const { return *peer_; }

protected:
    explicit TControl(std::unique_ptr<forms::backend::ControlPeer> peer);

    // Runs an event of the control, if it has a handler.
    void fire(const TNotifyEvent& event);
    // Runs the control's answer to the user's input through the
    // application, which reports whatever it throws.
    static void dispatch(const std::function<void()>& answer);

private:
    std::unique_ptr<forms::backend::ControlPeer> peer_;
    bool visible_ = true;
    std::string accessibleName_;
};

// A text the user reads. With AutoSize it takes the size of its caption.
class TLabel : public TControl {
public:
    explicit TLabel(forms::backend::ContainerPeer& parent);

    Property<std::string> Caption;
    Property<bool> AutoSize;
    Property<bool> WordWrap;
    // The control the label names: screen readers read the caption as that
    // control's name, and follow it when the caption changes.
    Property<TControl*> FocusControl;
    // Screen readers read the caption out when it changes, wherever the
    // user is: for a label that shows the result of what the user did.
    Property<bool> AnnouncesChanges;

private:
    forms::backend::LabelPeer& label() const;
    void fitToCaption();
    std::string caption_;
    bool autoSize_ = true;
    bool wordWrap_ = false;
    TControl* focusControl_ = nullptr;
    bool announcesChanges_ = false;
};

class TEdit : public TControl {
public:
    explicit TEdit(forms::backend::ContainerPeer& parent);

    Property<std::string> Text;

private:
    forms::backend::EditPeer& edit() const;
};

// An editable drop-down: the user picks an item or types any text. ItemIndex
// is the picked item, or after typing the item whose text equals the typed
// text exactly, or -1. Typing never adds items. OnChange runs for the user's
// changes only, never when code sets ItemIndex or Text.
class TComboBox : public TControl {
public:
    explicit TComboBox(forms::backend::ContainerPeer& parent);

    Property<std::vector<std::string>> Items;
    Property<int> ItemIndex;
    Property<std::string> Text;
    TNotifyEvent OnChange;

private:
    forms::backend::ComboBoxPeer& box() const;
    void setItems(const std::vector<std::string>& items);
    void setItemIndex(int index);
    void setText(const std::string& text);
    void userPicked(int index);
    void userEdited();
    std::vector<std::string> items_;
    int itemIndex_ = -1;
};

class TButton : public TControl {
public:
    explicit TButton(forms::backend::ContainerPeer& parent);

    Property<std::string> Caption;
    TNotifyEvent OnClick;

private:
    forms::backend::ButtonPeer& button() const;
    std::string caption_;
};

// A framed, captioned group; the parent of the controls inside it.
class TGroupBox : public TControl {
public:
    explicit TGroupBox(forms::backend::ContainerPeer& parent);

    Property<std::string> Caption;

    forms::backend::GroupBoxPeer& group() const;

private:
    std::string caption_;
};
