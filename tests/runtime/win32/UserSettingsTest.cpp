#include "framework/runtime/FormatSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

// Run once per regional setting (under Wine, LANG names it): the separator
// those settings give is in EXPECTED_DECIMAL_SEPARATOR.
TEST(UserDecimalSeparator, FollowsTheRegionalSettings)
{
    const char* expected = std::getenv("EXPECTED_DECIMAL_SEPARATOR");
    ASSERT_TRUE(expected != nullptr && std::strlen(expected) == 1) << "EXPECTED_DECIMAL_SEPARATOR names one character";
    EXPECT_EQ(userDecimalSeparator(), expected[0]);
    EXPECT_EQ(DecimalSeparator, expected[0]);
}
