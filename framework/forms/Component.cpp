/*
 * Keeps the ownership tree: a component joins its owner's list when constructed, and its
 * destructor frees what it owns before leaving that list.
 */
#include "framework/forms/Component.h"

#include <algorithm>

TComponent::TComponent(TComponent* Owner) : owner_(Owner)
{
    if (owner_)
        owner_->components_.push_back(this);
}

TComponent::~TComponent()
{
    DestroyComponents();
    if (owner_) {
        auto& siblings = owner_->components_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        // The derived parts are already destroyed here, so the owner may compare this pointer but
        // not use the object.
        owner_->ComponentRemoved(this);
    }
}

void TComponent::DestroyComponents()
{
    // Each one takes itself off the list as it goes.
    while (!components_.empty())
        delete components_.back();
}
