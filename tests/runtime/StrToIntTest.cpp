/*
 * Checks IntToStr and StrToInt: the accepted and refused forms, the error message, very long
 * texts, and a sweep compared with 64-bit arithmetic. Decimal texts must fit a signed 32-bit int,
 * while hexadecimal ones are bit patterns of at most eight digits, so "$FFFFFFFF" is -1 but
 * "4294967296" is refused. Leading blanks are allowed and trailing ones are not. A refusal is an
 * EConvertError whose Message quotes the text.
 */
#include "framework/runtime/Conversions.h"
#include "framework/runtime/Exceptions.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

struct Accepted {
    std::string text;
    int expected;
};

// The text of a conversion error, or "" when the text converted.
std::string errorOf(const std::string& text)
{
    try {
        // The value is dropped, as only the exception matters here.
        StrToInt(text);
    } catch (const EConvertError& e) {
        return e.Message;
    }
    return "";
}

} // namespace

TEST(IntToStr, WritesDecimalText)
{
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(-12), "-12");
    EXPECT_EQ(IntToStr(INT_MAX), "2147483647");
    EXPECT_EQ(IntToStr(INT_MIN), "-2147483648");
}

TEST(StrToInt, AcceptsEveryForm)
{
    // A sign before a hexadecimal text negates its pattern modulo 2^32: "-$FFFFFFFF" is 1, and
    // "-$80000000" wraps back to INT_MIN. Leading zeros are free in decimal texts but count as
    // digits in hexadecimal ones.
    const std::vector<Accepted> cases = {
        {"0", 0},
        {"7", 7},
        {"-0", 0},
        {"+15", 15},
        {"-15", -15},
        {"   42", 42},
        {"  -42", -42},
        {" +42", 42},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"+2147483647", INT_MAX},
        {"0002147483647", INT_MAX},
        {"-00000000000000000002147483648", INT_MIN},
        {"007", 7},
        {"$0", 0},
        {"$ff", 255},
        {"$FF", 255},
        {"$aBcD", 0xABCD},
        {"x1f", 31},
        {"X1F", 31},
        {"0x1f", 31},
        {"0X1F", 31},
        {"0x0", 0},
        {"$7FFFFFFF", INT_MAX},
        {"$80000000", INT_MIN},
        {"$FFFFFFFF", -1},
        {"0xffffffff", -1},
        {"$00000001", 1},
        {"-$10", -16},
        {"+$10", 16},
        {"-0x10", -16},
        {"  -X10", -16},
        {"-$FFFFFFFF", 1},
        {"-$80000000", INT_MIN},
        {"-$7FFFFFFF", -INT_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The outer check turns an exception into a failure of this one text, so the remaining
        // cases still run.
        EXPECT_NO_THROW(EXPECT_EQ(StrToInt(c.text), c.expected));
    }
}

TEST(StrToInt, RefusesMalformedText)
{
    // Nine hexadecimal digits are refused even when the value is small, as in "$000000001". Texts
    // with a NUL are built with an explicit length, since a plain literal would end at it.
    const std::vector<std::string> cases = {
        "",
        " ",
        "   ",
        "5 ",
        " 5 ",
        "- 5",
        "+ 5",
        "-",
        "+",
        "+-5",
        "--5",
        "2,5",
        "2.5",
        "1e3",
        "5a",
        "q",
        "$",
        "x",
        "0x",
        "-$",
        "$ 5",
        "$-5",
        "$g",
        "0x1g",
        "00x5",
        "0$5",
        "$123456789",
        "$000000001",
        "0xFFFFFFFF0",
        "2147483648",
        "-2147483649",
        "4294967296",
        "99999999999999999999",
        "\t5",
        "5\n",
        std::string("12\0", 3),
        std::string("\0"
                    "12",
                    3),
        "\xC2\xA0"
        "5",            // no-break space
        "\xEF\xBC\x95", // fullwidth digit five
        "5\xC2\xB2",    // superscript two
        "\xFF",
    };
    for (const auto& text : cases) {
        // PrintToString escapes control characters and NULs, which would be unreadable in the
        // trace.
        SCOPED_TRACE(testing::PrintToString(text));
        EXPECT_THROW(StrToInt(text), EConvertError);
    }
}

TEST(StrToInt, MessageQuotesTheWholeText)
{
    EXPECT_EQ(errorOf("q"), "'q' is not a valid integer value");
    EXPECT_EQ(errorOf(""), "'' is not a valid integer value");
    EXPECT_EQ(errorOf("  12 "), "'  12 ' is not a valid integer value");
    EXPECT_EQ(errorOf("2147483648"), "'2147483648' is not a valid integer value");
    EXPECT_EQ(errorOf("$123456789"), "'$123456789' is not a valid integer value");
}

TEST(StrToInt, HandlesHugeTexts)
{
    // About a million characters. Zeros and blanks in front must not count towards overflow, while
    // as many significant digits must be refused rather than wrap round to some int.
    const std::size_t size = 1 << 20;
    EXPECT_EQ(StrToInt(std::string(size, '0') + "7"), 7);
    EXPECT_EQ(StrToInt("-" + std::string(size, '0') + "2147483648"), INT_MIN);
    EXPECT_EQ(StrToInt(std::string(size, ' ') + "5"), 5);
    EXPECT_THROW(StrToInt(std::string(size, '9')), EConvertError);
    EXPECT_THROW(StrToInt("1" + std::string(size, '0')), EConvertError);
    EXPECT_THROW(StrToInt(std::string(size, ' ')), EConvertError);
    EXPECT_THROW(StrToInt("$" + std::string(size, 'F')), EConvertError);
}

// Against a 64-bit computation: decimal texts convert exactly when the value
// fits, and every 32-bit pattern reads back through each hexadecimal prefix.
TEST(StrToInt, AgreesWithWideArithmeticOverASweep)
{
    std::vector<std::int64_t> values;
    // Walks 20 steps to either side of each limit, and of its negative, so both the last accepted
    // and the first refused values occur.
    for (std::int64_t edge : {std::int64_t{0}, std::int64_t{INT_MAX}, std::int64_t{INT_MIN}, std::int64_t{UINT32_MAX},
                              std::int64_t{1} << 32})
        for (std::int64_t d = -20; d <= 20; ++d) {
            values.push_back(edge + d);
            values.push_back(-(edge + d));
        }
    // Around each power of ten the number of digits changes, as in 999, 1000 and 1001.
    for (std::int64_t p = 1; p <= 1'000'000'000'000LL; p *= 10)
        for (std::int64_t d = -1; d <= 1; ++d)
            values.push_back(p + d);
    // A fixed seed gives the same values on each run, so a failure can be repeated.
    std::mt19937_64 random(20240601);
    // The shift by 0 to 39 bits spreads the sizes, from full 64-bit values down to ones of 25
    // bits, which fit an int.
    for (int i = 0; i < 20000; ++i)
        values.push_back(static_cast<std::int64_t>(random()) >> (random() % 40));

    for (const std::int64_t v : values) {
        const std::string decimal = std::to_string(v);
        SCOPED_TRACE(decimal);
        if (v >= INT_MIN && v <= INT_MAX)
            ASSERT_EQ(StrToInt(decimal), static_cast<int>(v));
        else
            ASSERT_THROW(StrToInt(decimal), EConvertError);

        // Keeps the low 32 bits, so values too large for the decimal check still supply a pattern
        // for the hexadecimal one.
        const auto pattern = static_cast<std::uint32_t>(v);
        // Reads the pattern as two's complement: 0xFFFFFFFF is 4294967295 - 4294967296 = -1.
        const auto asInt = static_cast<std::int64_t>(pattern) - (pattern >= 0x80000000u ? (std::int64_t{1} << 32) : 0);
        // Negated as unsigned and cut to 32 bits, then given its sign like asInt: 0x80000000 gives
        // 2147483648 again, which becomes INT_MIN.
        const auto negated = static_cast<std::int64_t>(-static_cast<std::uint64_t>(asInt) & 0xFFFFFFFFu);
        const auto negatedInt = negated - (negated >= 0x80000000LL ? (std::int64_t{1} << 32) : 0);
        char hex[16];
        // Odd values are written in capitals and even ones in small letters, so both cases of the
        // digits are covered.
        std::snprintf(hex, sizeof hex, (v & 1) ? "%X" : "%x", pattern);
        for (const char* prefix : {"$", "x", "X", "0x", "0X"}) {
            ASSERT_EQ(StrToInt(prefix + std::string(hex)), asInt) << prefix << hex;
            ASSERT_EQ(StrToInt("-" + std::string(prefix) + hex), negatedInt) << prefix << hex;
        }
    }
}
