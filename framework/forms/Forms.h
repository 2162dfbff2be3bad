#pragma once

#include "framework/forms/Controls.h"
#include "framework/forms/FormDefinition.h"
#include "framework/forms/backend/Peers.h"

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// A window built from its definition. The subclass hands over its published
// methods by name; the definition's events are bound to them, and the
// subclass finds its controls by name (FindComponent) to fill its fields.
class TForm : public TComponent {
public:
    using PublishedMethods = std::map<std::string, TNotifyEvent>;

    TForm(TComponent* Owner, const FormDefinition& definition, PublishedMethods methods);
    ~TForm() override;

    Property<std::string> Caption;
    TNotifyEvent OnCreate;

    // The first Show also activates the window and gives the focus to the
    // first control in the tab order.
    void Show();
    void Close();

    // The control of that name, as the class the caller expects. A missing
    // name or another class is a fault of the program and throws.
    template <class T>
    T* FindComponent(const std::string& name) const
    {
        auto* control = dynamic_cast<T*>(findControl(name));
        if (!control)
            throw std::logic_error(Name + " has no control " + name + " of the expected class");
        return control;
    }

    // Runs OnCreate; the application calls it once the form and its
    // subclass are complete.
    void DoCreate();

    // The backend's drawing of the window, for the backend's own code and
    // for tests that drive it.
    forms::backend::WindowPeer& peer() const { return *window_; }

private:
    TControl* findControl(const std::string& name) const;
    void createControls(const std::vector<ControlDefinition>& definitions, forms::backend::ContainerPeer& parent,
                        std::vector<forms::backend::ControlPeer*>& tabChain);
    std::unique_ptr<TControl> createControl(const ControlDefinition& definition, forms::backend::ContainerPeer& parent,
                                            std::vector<forms::backend::ControlPeer*>& focusable);
    TNotifyEvent publishedMethod(const std::string& name) const;
    void connectLabels(const std::vector<ControlDefinition>& definitions);

    PublishedMethods methods_;
    std::string caption_;
    std::unique_ptr<forms::backend::WindowPeer> window_;
    std::vector<std::unique_ptr<TControl>> controls_;
    forms::backend::ControlPeer* firstTabStop_ = nullptr;
};
