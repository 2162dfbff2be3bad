#include "framework/runtime/FormatSettings.h"

#include <gtest/gtest.h>

#include <emscripten/emscripten.h>

// In a browser the separator follows the browser's language. Each test runs
// in a Chromium of its language (tests/web/CMakeLists.txt), and first checks
// that it does.

namespace {

bool browserLanguageIs(const char* prefix)
{
    // clang-format off
    return EM_ASM_INT({ return navigator.language.startsWith(UTF8ToString($0)); }, prefix) != 0;
    // clang-format on
}

} // namespace

TEST(UserDecimalSeparator, IsTheCommaInAHungarianBrowser)
{
    ASSERT_TRUE(browserLanguageIs("hu"));
    EXPECT_EQ(userDecimalSeparator(), ',');
    EXPECT_EQ(DecimalSeparator, ',');
}

TEST(UserDecimalSeparator, IsThePointInAnEnglishBrowser)
{
    ASSERT_TRUE(browserLanguageIs("en"));
    EXPECT_EQ(userDecimalSeparator(), '.');
    EXPECT_EQ(DecimalSeparator, '.');
}
