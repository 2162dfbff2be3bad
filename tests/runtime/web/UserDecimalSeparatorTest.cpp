#include "framework/runtime/FormatSettings.h"

#include <gtest/gtest.h>

#include <emscripten/emscripten.h>

// Under Node there is no browser language to follow: the point, as the C
// locale gives on the desktop.
TEST(UserDecimalSeparator, IsThePointOutsideABrowser)
{
    // clang-format off
    ASSERT_TRUE(EM_ASM_INT({ return typeof process === "object" && typeof process.versions.node === "string"; }));
    // clang-format on
    EXPECT_EQ(userDecimalSeparator(), '.');
}

TEST(DecimalSeparator, StartsAsTheUserSeparator) { EXPECT_EQ(DecimalSeparator, userDecimalSeparator()); }
