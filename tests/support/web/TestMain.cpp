// Entry of the widget tests in the browser: the real application object on
// the test page. The page learns the result from alakzatTestResult, the
// runner from the page.

#include "framework/forms/Application.h"

#include <emscripten/emscripten.h>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    Application->Initialize();
    const int result = RUN_ALL_TESTS();
    Application->shutDown();
    EM_ASM({ window['alakzatTestResult'] = $0; }, result);
    return result;
}
