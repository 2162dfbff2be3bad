// Entry of the widget tests: the real application object on the system's
// own controls (under Wine, on a virtual X server).

#include "framework/forms/Application.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    Application->Initialize();
    const int result = RUN_ALL_TESTS();
    Application->shutDown();
    return result;
}
