#include "tests/support/Toolkit.h"

#include "framework/forms/Application.h"
#include "framework/forms/qt/QtWidgets.h"

#include <QApplication>
#include <QWidget>

#include <cstdlib>

void startTheApplication()
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    Application->Initialize();
    // A drop-down that opens at once can be clicked at once.
    QApplication::setEffectEnabled(Qt::UI_AnimateCombo, false);
}

int shownWidth(const TControl& control) { return widgetOf(control)->width(); }

int captionWidth(const TLabel& label) { return widgetOf(label)->sizeHint().width(); }
