/*
 * Builds a window and its controls from a definition and ties them to the subclass's methods. The
 * constructor sets up the window, makes the controls recursively while gathering the tab chain,
 * then links labels and lets the backend finish. Controls at every depth land in one flat list,
 * parents before children, and both lookup by name and teardown rely on that list. The
 * definition's OnCreate handler is only stored during construction and runs later through
 * DoCreate.
 */
#include "framework/forms/Forms.h"

#include <algorithm>

namespace backend = forms::backend;

TForm::TForm(TComponent* Owner, const FormDefinition& definition, PublishedMethods methods)
    : TComponent(Owner),
      Caption{[this] { return caption_; },
              [this](const std::string& caption) {
                  // This writes through window_, which is initialized after Caption, so nothing
                  // may assign Caption before the constructor's body.
                  caption_ = caption;
                  window_->setCaption(caption);
              }},
      methods_(std::move(methods)),
      window_(backend::createWindow())
{
    Name = definition.name;
    window_->setName(definition.name);
    Caption = definition.caption;
    window_->setBounds({definition.left, definition.top, definition.width, definition.height});
    window_->setFont(definition.font);

    std::vector<backend::ControlPeer*> tabChain;
    // Fills tabChain with peers that controls_ owns, so the pointers stay good for as long as the
    // form keeps its controls.
    createControls(definition.controls, *window_, tabChain);
    window_->setTabOrder(tabChain);
    if (!tabChain.empty())
        firstTabStop_ = tabChain.front();
    // Only now, because a label may name a control that comes later in the definition or sits in
    // another group.
    connectLabels(definition.controls);

    if (!definition.icon.svg.empty())
        window_->setIcon(definition.icon);
    window_->finishControls();
    if (!definition.onCreate.empty())
        OnCreate = publishedMethod(definition.onCreate);
}

TForm::~TForm()
{
    // The window goes first, with all of its controls quiet, while the
    // control objects that their callbacks reach still exist; the controls
    // inside a group before the group.
    for (const auto& control : controls_)
        control->peer().silence();
    window_.reset();
    // Popping from the back fixes the order: a group was added before its children, so they are
    // destroyed first.
    while (!controls_.empty())
        controls_.pop_back();
}

void TForm::Show() { window_->show(firstTabStop_); }

void TForm::Close() { window_->close(); }

void TForm::DoCreate()
{
    if (OnCreate)
        OnCreate(this);
}

// Searches the flat list, so a control inside a group is found as well. If two controls share a
// name, the one created first wins.
TControl* TForm::findControl(const std::string& name) const
{
    for (const auto& control : controls_)
        if (control->Name == name)
            return control.get();
    return nullptr;
}

void TForm::connectLabels(const std::vector<ControlDefinition>& definitions)
{
    // A focusControl on anything but a label throws in FindComponent, as does a target that does
    // not exist.
    for (const auto& definition : definitions) {
        if (!definition.focusControl.empty())
            FindComponent<TLabel>(definition.name)->FocusControl = FindComponent<TControl>(definition.focusControl);
        connectLabels(definition.controls);
    }
}

// Fails while the form is being built, so a misspelt handler name shows up at once and not at the
// first click.
TNotifyEvent TForm::publishedMethod(const std::string& name) const
{
    auto method = methods_.find(name);
    if (method == methods_.end())
        throw std::logic_error(Name + " has no published method " + name);
    return method->second;
}

// Makes one control without its children or its name, which createControls adds. Controls that
// take the focus append their peer to focusable; labels and group boxes append nothing.
std::unique_ptr<TControl> TForm::createControl(const ControlDefinition& definition, backend::ContainerPeer& parent,
                                               std::vector<backend::ControlPeer*>& focusable)
{
    switch (definition.type) {
    case ControlClass::TLabel: {
        auto label = std::make_unique<TLabel>(parent);
        // Placed before its caption, which may then size it.
        label->SetBounds(definition.left, definition.top, definition.width, definition.height);
        label->WordWrap = definition.wordWrap;
        label->AutoSize = definition.autoSize;
        label->Caption = definition.caption;
        // Comes after the caption, so that the starting text does not count as a change to read
        // out.
        label->AnnouncesChanges = definition.announcesChanges;
        return label;
    }
    case ControlClass::TEdit: {
        auto edit = std::make_unique<TEdit>(parent);
        edit->SetBounds(definition.left, definition.top, definition.width, definition.height);
        edit->Text = definition.text;
        focusable.push_back(&edit->peer());
        return edit;
    }
    case ControlClass::TComboBox: {
        auto box = std::make_unique<TComboBox>(parent);
        box->SetBounds(definition.left, definition.top, definition.width, definition.height);
        box->Items = definition.items;
        // Must follow Items, since replacing the peer's list leaves no item selected.
        box->ItemIndex = definition.itemIndex;
        box->Text = definition.text;
        // Bound after the values are set, so none of the assignments above can reach the handler.
        if (!definition.onChange.empty())
            box->OnChange = publishedMethod(definition.onChange);
        focusable.push_back(&box->peer());
        return box;
    }
    case ControlClass::TButton: {
        auto button = std::make_unique<TButton>(parent);
        button->SetBounds(definition.left, definition.top, definition.width, definition.height);
        button->Caption = definition.caption;
        if (!definition.onClick.empty())
            button->OnClick = publishedMethod(definition.onClick);
        focusable.push_back(&button->peer());
        return button;
    }
    case ControlClass::TGroupBox: {
        auto group = std::make_unique<TGroupBox>(parent);
        group->SetBounds(definition.left, definition.top, definition.width, definition.height);
        group->Caption = definition.caption;
        return group;
    }
    }
    throw std::logic_error(Name + ": unknown control class of " + definition.name);
}

// Tab orders count only among siblings. With an edit at 0, a group at 1 holding two buttons, and a
// combo box at 2, the chain is edit, both buttons, combo box.
void TForm::createControls(const std::vector<ControlDefinition>& definitions, backend::ContainerPeer& parent,
                           std::vector<backend::ControlPeer*>& tabChain)
{
    struct TabStop {
        int order;
        std::vector<backend::ControlPeer*> peers;
    };
    std::vector<TabStop> tabStops;

    for (const auto& definition : definitions) {
        std::vector<backend::ControlPeer*> focusable;
        std::unique_ptr<TControl> control = createControl(definition, parent, focusable);
        control->Name = definition.name;
        control->peer().setName(definition.name);
        if (!definition.accessibleName.empty())
            control->AccessibleName = definition.accessibleName;
        // Taken before the move, which empties control. The object itself stays where it is, even
        // when the recursion makes controls_ grow.
        auto* group = dynamic_cast<TGroupBox*>(control.get());
        controls_.push_back(std::move(control));
        // A group's controls come after it in the list, so that they go
        // before it; tabbing into the group walks them in their own order.
        if (group)
            createControls(definition.controls, group->group(), focusable);
        // A negative order leaves the control out of the chain, and for a group everything inside
        // it too.
        if (definition.tabOrder >= 0)
            tabStops.push_back({definition.tabOrder, std::move(focusable)});
    }

    // Stable, so siblings with equal orders keep the order of the definition.
    std::stable_sort(tabStops.begin(), tabStops.end(),
                     [](const TabStop& a, const TabStop& b) { return a.order < b.order; });
    for (auto& stop : tabStops)
        tabChain.insert(tabChain.end(), stop.peers.begin(), stop.peers.end());
}
