#pragma once

// What a backend draws for the forms library. The controls of
// framework/forms/ hold what a control means (its items, its selection, when
// its events run); a peer only shows it on the screen of one toolkit and
// reports the user's input through its callbacks. Callbacks run on the GUI
// thread; the forms library catches whatever they throw.

#include "framework/forms/FormDefinition.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace forms::backend {

struct Bounds {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// A window or a group box: what controls are placed in.
class ContainerPeer {
public:
    virtual ~ContainerPeer() = default;
};

class ControlPeer {
public:
    virtual ~ControlPeer() = default;

    // The control's name in the toolkit (object name, element id), for
    // tests and tools that look controls up.
    virtual void setName(const std::string& name) = 0;
    // Relative to the parent, in the window's pixels before any scaling.
    virtual void setBounds(const Bounds& bounds) = 0;
    virtual void setVisible(bool visible) = 0;
    // What screen readers call a control that no label names.
    virtual void setAccessibleName(const std::string& name) = 0;
    // From now on the peer reports nothing: its form is being destroyed.
    virtual void silence() = 0;
};

class LabelPeer : public ControlPeer {
public:
    // Shown as written, never read as markup.
    virtual void setCaption(const std::string& caption) = 0;
    virtual void setWordWrap(bool wrap) = 0;
    // Takes the size of the caption as the toolkit draws it.
    virtual void fitToCaption() = 0;
    // The control the label names for screen readers; null for none.
    virtual void setFocusControl(ControlPeer* control) = 0;
    // Screen readers read a new caption out without the user moving there:
    // once for all the changes one answer to the user makes, and never an
    // empty one.
    virtual void setAnnouncesChanges(bool announces) = 0;
};

class EditPeer : public ControlPeer {
public:
    virtual void setText(const std::string& text) = 0;
    virtual std::string text() const = 0;
};

// An editable drop-down. Setting anything from code reports nothing.
class ComboBoxPeer : public ControlPeer {
public:
    // Replaces the list; the text stays, no item is selected.
    virtual void setItems(const std::vector<std::string>& items) = 0;
    // Selects the item and shows its text; -1 selects none.
    virtual void select(int index) = 0;
    virtual void setText(const std::string& text) = 0;
    virtual std::string text() const = 0;
    // Marks the item in the list as the current one without touching the
    // text the user is typing or the cursor in it.
    virtual void highlight(int index) = 0;

    std::function<void(int index)> onPicked; // the user picked an item
    std::function<void()> onEdited;          // the user changed the text
};

class ButtonPeer : public ControlPeer {
public:
    virtual void setCaption(const std::string& caption) = 0;

    std::function<void()> onClicked;
};

class GroupBoxPeer : public ControlPeer, public ContainerPeer {
public:
    virtual void setCaption(const std::string& caption) = 0;
};

class WindowPeer : public ContainerPeer {
public:
    virtual void setName(const std::string& name) = 0;
    virtual void setCaption(const std::string& caption) = 0;
    // The window's outer size, frame included, and its place on the screen.
    virtual void setBounds(const Bounds& bounds) = 0;
    virtual void setFont(const FontDefinition& font) = 0;
    // The window's icon: as SVG text, and drawn ahead of time at some sizes.
    virtual void setIcon(const IconDefinition& icon) = 0;
    // The order Tab walks, first to last; controls not in it take no focus
    // from Tab.
    virtual void setTabOrder(const std::vector<ControlPeer*>& order) = 0;
    // Every control of the definition is made, set and linked to its label:
    // a backend that holds its controls' windows back until it knows them
    // all makes them now, each at its place and in its final order.
    virtual void finishControls() {}
    // Shows the window; the first time also activates it and gives the
    // focus to the control given (may be null).
    virtual void show(ControlPeer* firstFocus) = 0;
    virtual void close() = 0;
};

// The controls a backend makes, each inside its parent.
std::unique_ptr<WindowPeer> createWindow();
std::unique_ptr<LabelPeer> createLabel(ContainerPeer& parent);
std::unique_ptr<EditPeer> createEdit(ContainerPeer& parent);
std::unique_ptr<ComboBoxPeer> createComboBox(ContainerPeer& parent);
std::unique_ptr<ButtonPeer> createButton(ContainerPeer& parent);
std::unique_ptr<GroupBoxPeer> createGroupBox(ContainerPeer& parent);

} // namespace forms::backend
