/*
 * Checks the text FloatToStr writes for a double against one table, run once with a comma and once
 * with a point as separator. The table holds commas, and the test swaps them for the separator
 * under test before comparing. The separator is the global DecimalSeparator, so the fixture sets
 * it before each run and puts the old value back afterwards. The expected texts show rounding to
 * 15 significant digits first and the choice between fixed and exponent form after it:
 * 999999999999999.9 rounds up to 1E15 and so gets an exponent.
 */
#include "framework/runtime/Conversions.h"
#include "framework/runtime/FormatSettings.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace {

struct Case {
    double value;
    std::string expected; // written with ',' as the separator
};

const std::vector<Case>& cases()
{
    // Built on the first call and then shared by both separators' runs.
    static const std::vector<Case> table = {
        // whole values: no separator
        {14.0, "14"},
        {0.0, "0"},
        {-0.0, "0"},
        {-12.0, "-12"},
        {100.0, "100"},
        {2500000000.0, "2500000000"},
        {1e14, "100000000000000"},
        // fractions
        {78.5, "78,5"},
        {-78.5, "-78,5"},
        {3.14, "3,14"},
        {0.5, "0,5"},
        {10 * std::numbers::pi, "31,4159265358979"},
        {615.75216010359953, "615,7521601036"},
        // rounding at the 15th significant digit
        {0.1, "0,1"},
        {0.1 + 0.2, "0,3"},
        {1.0 / 3, "0,333333333333333"},
        {2.0 / 3, "0,666666666666667"},
        {-2.0 / 3, "-0,666666666666667"},
        {1.00000000000000049, "1"},
        {123456789012345.6, "123456789012346"},
        {99999.99999999999, "100000"},
        {100000000000000.5, "100000000000000"}, // an exact tie goes to the even digit
        {100000000000001.5, "100000000000002"},
        // the 1E15 boundary, after rounding
        {999999999999999.0, "999999999999999"},
        {999999999999999.9, "1E15"},
        {-999999999999999.9, "-1E15"},
        {1e15, "1E15"},
        {1234567890123456.0, "1,23456789012346E15"},
        {1.4480694084375828e19, "1,44806940843758E19"},
        {3.14 * 4611686018427387904.0, "1,4480694097862E19"}, // 3.14 * 2^62
        {-2.5e20, "-2,5E20"},
        {1e100, "1E100"},
        {DBL_MAX, "1,79769313486232E308"},
        // small values: fixed down to 1E-5
        {0.00001, "0,00001"},
        {-0.00001, "-0,00001"},
        {0.000012345, "0,000012345"},
        {0.0001, "0,0001"},
        {0.0000099, "9,9E-6"},
        {1e-7, "1E-7"},
        {-1.5e-7, "-1,5E-7"},
        {5e-324, "4,94065645841247E-324"},
        // not numbers
        {std::numeric_limits<double>::infinity(), "INF"},
        {-std::numeric_limits<double>::infinity(), "-INF"},
        {std::numeric_limits<double>::quiet_NaN(), "NAN"},
        {-std::numeric_limits<double>::quiet_NaN(), "NAN"},
    };
    return table;
}

class FloatToStrWith : public testing::TestWithParam<char> {
protected:
    void SetUp() override { DecimalSeparator = GetParam(); }
    void TearDown() override { DecimalSeparator = saved_; }

private:
    // Initialized when the fixture is constructed, before SetUp changes the global, so it holds
    // the value to restore.
    char saved_ = DecimalSeparator;
};

} // namespace

TEST_P(FloatToStrWith, WritesGeneralFormat)
{
    for (const auto& c : cases()) {
        std::string expected = c.expected;
        // Turns "78,5" into "78.5" for the point; for the comma the text stays the same. Texts
        // without a separator, such as "1E15", are compared as they stand.
        for (char& ch : expected)
            if (ch == ',')
                ch = GetParam();
        // The hexadecimal form in a failure message shows the exact double, which a rounded
        // decimal would hide.
        EXPECT_EQ(FloatToStr(c.value), expected) << "value " << std::hexfloat << c.value;
    }
}

INSTANTIATE_TEST_SUITE_P(Separators, FloatToStrWith, testing::Values(',', '.'),
                         [](const testing::TestParamInfo<char>& info) {
                             // Test names may not contain punctuation, so the separator is spelled
                             // out.
                             return info.param == ',' ? std::string("Comma") : std::string("Point");
                         });
