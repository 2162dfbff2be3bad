// FloatToStr against the general format with 15 significant digits: the
// text's form, and its digits against a rounding done by printf; and the two
// digit sources of the run-time library (to_chars, exact arithmetic, which
// builds without floating-point to_chars use) against each other.
// Input: a first byte choosing the separator (bit 0: ',' or '.') and how the
// rest becomes a double (bit 1: read as decimal text, else as its 8 bytes).

#include "framework/runtime/Conversions.h"
#include "framework/runtime/DecimalDigits.h"
#include "framework/runtime/FormatSettings.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

[[noreturn]] void fail(const char* what, double value, const std::string& text)
{
    std::fprintf(stderr, "FloatToStr(%a) = \"%s\" (separator '%c'): %s\n", value, text.c_str(), DecimalSeparator, what);
    std::abort();
}

// A decimal number as significant digits (no leading or trailing zeros)
// and the power of ten of the first one.
struct Decimal {
    std::string digits;
    int exponent = 0;
    bool operator==(const Decimal&) const = default;
};

// The value rounded to 15 significant digits by printf, in the C locale the
// fuzzer runs in.
Decimal roundedTo15Digits(double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(value));
    Decimal d;
    const char* p = buffer;
    for (; *p != 'e'; ++p)
        if (*p != '.')
            d.digits += *p;
    d.exponent = std::atoi(p + 1);
    while (d.digits.size() > 1 && d.digits.back() == '0')
        d.digits.pop_back();
    return d;
}

// Checks the text's form, and returns its value as a Decimal:
//   [-] integer digits [separator fraction digits] [E [-] exponent digits]
// No leading zeros but a lone one, no trailing zeros in a fraction, a
// scientific mantissa with one nonzero digit before the separator.
Decimal readBack(double value, const std::string& text)
{
    const char separator = DecimalSeparator;
    std::size_t i = 0;
    if (std::signbit(value) != (text[0] == '-'))
        fail("wrong sign", value, text);
    if (text[0] == '-')
        ++i;

    std::string integer, fraction;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        integer += text[i++];
    if (i < text.size() && text[i] == separator) {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            fraction += text[i++];
        if (fraction.empty())
            fail("a separator without a fraction", value, text);
        if (fraction.back() == '0')
            fail("a trailing zero in the fraction", value, text);
    }
    if (integer.empty())
        fail("no integer digits", value, text);
    if (integer.size() > 1 && integer[0] == '0')
        fail("a leading zero", value, text);

    bool scientific = false;
    int exponent = 0;
    if (i < text.size() && text[i] == 'E') {
        scientific = true;
        ++i;
        bool negativeExponent = false;
        if (i < text.size() && text[i] == '-') {
            negativeExponent = true;
            ++i;
        }
        const std::size_t begin = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            exponent = exponent * 10 + (text[i++] - '0');
        if (i == begin || (i - begin > 1 && text[begin] == '0'))
            fail("a malformed exponent", value, text);
        if (negativeExponent)
            exponent = -exponent;
        if (integer.size() != 1 || integer[0] == '0')
            fail("a mantissa not of one nonzero digit", value, text);
    }
    if (i != text.size())
        fail("characters outside the format", value, text);

    // To significant digits and the exponent of the first.
    Decimal d;
    std::string all = integer + fraction;
    std::size_t firstNonzero = all.find_first_not_of('0');
    if (firstNonzero == std::string::npos)
        fail("zero digits for a nonzero value", value, text);
    d.digits = all.substr(firstNonzero);
    d.exponent = exponent + static_cast<int>(integer.size()) - 1 - static_cast<int>(firstNonzero);
    if (!scientific && (d.exponent >= 15 || d.exponent < -5))
        fail("fixed notation out of its range", value, text);
    if (scientific && d.exponent < 15 && d.exponent >= -5)
        fail("scientific notation in the fixed range", value, text);
    while (d.digits.size() > 1 && d.digits.back() == '0')
        d.digits.pop_back();
    if (d.digits.size() > 15)
        fail("more than 15 significant digits", value, text);
    return d;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const bool comma = (data[0] & 1) != 0;
    const bool fromText = (data[0] & 2) != 0;
    ++data;
    --size;

    double value = 0;
    if (fromText) {
        const char* begin = reinterpret_cast<const char*>(data);
        if (std::from_chars(begin, begin + size, value).ec != std::errc())
            return 0;
    } else {
        std::uint64_t bits = 0;
        std::memcpy(&bits, data, size < sizeof bits ? size : sizeof bits);
        value = std::bit_cast<double>(bits);
    }

    DecimalSeparator = comma ? ',' : '.';
    const std::string text = FloatToStr(value);

    if (std::isnan(value)) {
        if (text != "NAN")
            fail("NaN not written NAN", value, text);
        return 0;
    }
    if (std::isinf(value)) {
        if (text != (value < 0 ? "-INF" : "INF"))
            fail("infinity not written INF", value, text);
        return 0;
    }
    if (value == 0) {
        if (text != "0")
            fail("zero not written 0", value, text);
        return 0;
    }
    if (!(decimalDigitsByExactArithmetic(value) == decimalDigitsByToChars(value)))
        fail("the digit sources differ", value, text);
    if (text.find(comma ? '.' : ',') != std::string::npos)
        fail("the other separator", value, text);

    const Decimal shown = readBack(value, text);
    if (!(shown == roundedTo15Digits(value)))
        fail("not the value rounded to 15 significant digits", value, text);

    // What a reader gets back is the rounded value itself; near the greatest
    // double that is out of range for both.
    std::string dotted = text;
    for (char& c : dotted)
        if (c == DecimalSeparator)
            c = '.';
    double read = 0;
    const auto result = std::from_chars(dotted.data(), dotted.data() + dotted.size(), read);
    char rounded[64];
    std::snprintf(rounded, sizeof rounded, "%.14e", value);
    const double expected = std::strtod(rounded, nullptr);
    const bool readsBack = std::isinf(expected) ? result.ec == std::errc::result_out_of_range
                                                : result.ec == std::errc() && read == expected;
    if (!readsBack || result.ptr != dotted.data() + dotted.size())
        fail("does not read back as the rounded value", value, text);
    return 0;
}
