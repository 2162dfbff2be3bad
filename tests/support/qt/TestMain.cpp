// Entry of the widget tests: the real application object on Qt's offscreen
// platform, so no display is needed.

#include "framework/forms/Application.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    Application->Initialize();
    // A drop-down that opens at once can be clicked at once.
    QApplication::setEffectEnabled(Qt::UI_AnimateCombo, false);
    const int result = RUN_ALL_TESTS();
    Application->shutDown();
    return result;
}
