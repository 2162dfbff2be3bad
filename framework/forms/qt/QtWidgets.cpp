/*
 * Reaches the widget by casting the peer to its Qt interface; a peer without that interface throws
 * std::bad_cast.
 */
#include "framework/forms/qt/QtWidgets.h"

#include "framework/forms/Controls.h"
#include "framework/forms/Forms.h"
#include "framework/forms/qt/QtPeers.h"

QWidget* widgetOf(const TControl& control)
{
    return dynamic_cast<forms::backend::QtWidgetHolder&>(control.peer()).heldWidget();
}

QWidget* widgetOf(const TForm& form) { return dynamic_cast<forms::backend::QtContainer&>(form.peer()).container(); }
