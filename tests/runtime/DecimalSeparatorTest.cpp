#include "framework/runtime/FormatSettings.h"

#include <gtest/gtest.h>

// The tests that change DecimalSeparator restore it, and the user's settings
// are those the program started with, so the start-up value must still show.
TEST(DecimalSeparator, StartsAsTheUserSettingsSay) { EXPECT_EQ(DecimalSeparator, userDecimalSeparator()); }
