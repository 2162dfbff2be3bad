#pragma once

#include "framework/forms/Controls.h"
#include "framework/forms/FormDefinition.h"

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class QWidget;

// A window built from its definition. The subclass hands over its published
// methods by name; the definition's events are bound to them, and the
// subclass finds its controls by name (FindComponent) to fill its fields.
class TForm : public TComponent {
public:
    using PublishedMethods = std::map<std::string, TNotifyEvent>;

    TForm(TComponent* Owner, const FormDefinition& definition, PublishedMethods methods);
    ~TForm() override;
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;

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

    QWidget* widget() const { return window_.get(); }

private:
    TControl* findControl(const std::string& name) const;
    void createControls(const std::vector<ControlDefinition>& definitions, QWidget* parent,
                        std::vector<QWidget*>& tabChain);
    TNotifyEvent publishedMethod(const std::string& name) const;
    void connectLabels(const std::vector<ControlDefinition>& definitions);

    PublishedMethods methods_;
    std::unique_ptr<QWidget> window_;
    std::vector<std::unique_ptr<TControl>> controls_;
    QWidget* firstTabStop_ = nullptr;
    bool shown_ = false;
};
