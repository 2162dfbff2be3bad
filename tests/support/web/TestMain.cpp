// Entry of the widget tests in the browser: the real application object on
// the runner's page, which takes main's return as the result.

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
