// Entry of the widget tests: the real application object, started on the
// backend's toolkit as the tests need it (tests/support/<backend>/).

#include "framework/forms/Application.h"
#include "tests/support/Toolkit.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    startTheApplication();
    const int result = RUN_ALL_TESTS();
    Application->shutDown();
    return result;
}
