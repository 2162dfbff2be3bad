#pragma once

// How the Qt backend's peers hand out their widgets to each other: the
// window (QtWindow.cpp) and the controls (QtControls.cpp).

#include "framework/forms/backend/Peers.h"

class QWidget;

namespace forms::backend {

// What controls are put into: the window or a group box.
class QtContainer {
public:
    virtual ~QtContainer() = default;
    virtual QWidget* container() const = 0;
};

// A control peer's widget, for widgetOf and for labels naming controls.
class QtWidgetHolder {
public:
    virtual ~QtWidgetHolder() = default;
    virtual QWidget* heldWidget() const = 0;
};

} // namespace forms::backend
