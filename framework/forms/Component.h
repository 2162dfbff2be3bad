#pragma once

#include "framework/runtime/TObject.h"

#include <string>
#include <vector>

// A named part of the program. A component given an owner belongs to it: the
// owner frees it when the owner goes, and a component freed earlier leaves
// its owner on its own.
class TComponent : public TObject {
public:
    explicit TComponent(TComponent* Owner = nullptr);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    std::string Name;

protected:
    // Frees the components this one owns, the newest first.
    void DestroyComponents();
    // Called when a component this one owns is freed.
    virtual void ComponentRemoved(TComponent* /*component*/) {}

private:
    TComponent* owner_;
    std::vector<TComponent*> components_;
};
