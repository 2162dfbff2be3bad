#include "framework/runtime/DecimalDigits.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

namespace {

using DigitSource = DecimalDigits (*)(double);

// Every source this build has; FloatToStr's own cases run through the one
// the build picked.
std::vector<std::pair<std::string, DigitSource>> sources()
{
    std::vector<std::pair<std::string, DigitSource>> all = {{"ExactArithmetic", decimalDigitsByExactArithmetic}};
#if ALAKZAT_HAS_FLOAT_TO_CHARS
    all.emplace_back("ToChars", decimalDigitsByToChars);
#endif
    return all;
}

class DecimalDigitsFrom : public testing::TestWithParam<std::pair<std::string, DigitSource>> {};

} // namespace

TEST_P(DecimalDigitsFrom, RoundsToFifteenSignificantDigits)
{
    const struct {
        double value;
        DecimalDigits expected;
    } cases[] = {
        {1, {"1", 0}},
        {-78.5, {"785", 1}},
        {0.1, {"1", -1}},
        {1.0 / 3, {"333333333333333", -1}},
        {2.0 / 3, {"666666666666667", -1}},
        {100000000000000.5, {"1", 14}},                // a tie: the even digit stays
        {100000000000001.5, {"100000000000002", 14}},  // a tie: the odd digit goes up
        {100000000000000.52, {"100000000000001", 14}}, // just over half
        {999999999999999.9, {"1", 15}},                // the carry reaches a new power of ten
        {9007199254740993.0, {"900719925474099", 15}}, // 2^53 + 1 is 2^53
        {std::ldexp(1.0, 1023), {"898846567431158", 307}},
        {DBL_MAX, {"179769313486232", 308}},
        {DBL_MIN, {"22250738585072", -308}},
        {DBL_TRUE_MIN, {"494065645841247", -324}},
        {std::nextafter(DBL_MIN, 0.0), {"22250738585072", -308}}, // the largest subnormal
    };
    const DigitSource source = GetParam().second;
    for (const auto& c : cases) {
        const DecimalDigits got = source(c.value);
        EXPECT_EQ(got.digits, c.expected.digits) << std::hexfloat << c.value;
        EXPECT_EQ(got.exponent, c.expected.exponent) << std::hexfloat << c.value;
    }
}

INSTANTIATE_TEST_SUITE_P(Sources, DecimalDigitsFrom, testing::ValuesIn(sources()),
                         [](const auto& info) { return info.param.first; });
