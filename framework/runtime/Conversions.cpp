#include "framework/runtime/Conversions.h"

#include "framework/runtime/DecimalDigits.h"
#include "framework/runtime/Exceptions.h"
#include "framework/runtime/FormatSettings.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

std::string IntToStr(int value)
{
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

namespace {

[[noreturn, gnu::cold, gnu::noinline]] void throwNotAnInteger(const std::string& text)
{
    throw EConvertError("'" + text + "' is not a valid integer value");
}

constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The value of a hexadecimal digit, or -1.
constexpr int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

int StrToInt(const std::string& text)
{
    // Bounds rather than c_str(): an embedded NUL must not end the text early.
    const char* p = text.data();
    const char* const end = p + text.size();

    while (p != end && *p == ' ')
        ++p;

    bool negative = false;
    if (p != end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    if (p == end)
        throwNotAnInteger(text);

    bool hex = false;
    if (*p == '$' || *p == 'x' || *p == 'X') {
        hex = true;
        ++p;
    } else if (*p == '0' && end - p >= 2 && (p[1] == 'x' || p[1] == 'X')) {
        hex = true;
        p += 2;
    }

    // All arithmetic is unsigned: the pattern wraps at 32 bits, and the
    // conversion to int at the end is defined modulo 2^32.
    std::uint32_t magnitude = 0;
    if (hex) {
        const std::ptrdiff_t count = end - p;
        if (count < 1 || count > 8)
            throwNotAnInteger(text);
        for (; p != end; ++p) {
            const int digit = hexDigitValue(*p);
            if (digit < 0)
                throwNotAnInteger(text);
            magnitude = (magnitude << 4) | static_cast<std::uint32_t>(digit);
        }
    } else {
        // Leading zeros carry no value and may be arbitrarily many; skipping
        // them keeps the significant part short enough to test per digit.
        if (!isDigit(*p))
            throwNotAnInteger(text);
        while (p != end && *p == '0')
            ++p;
        const std::uint32_t limit = negative ? 2147483648u : 2147483647u;
        for (; p != end; ++p) {
            if (!isDigit(*p))
                throwNotAnInteger(text);
            const auto digit = static_cast<std::uint32_t>(*p - '0');
            // magnitude * 10 + digit > limit, without overflowing.
            if (magnitude > (limit - digit) / 10)
                throwNotAnInteger(text);
            magnitude = magnitude * 10 + digit;
        }
    }

    if (negative)
        magnitude = 0u - magnitude;
    return static_cast<int>(magnitude);
}

std::string FloatToStr(double value)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    if (value == 0)
        return "0"; // -0.0 too

    const bool negative = std::signbit(value);
    const auto [digits, exponent] = decimalDigits(value);

    std::string out;
    if (negative)
        out += '-';

    // The exponent after rounding decides, so 999999999999999.9 gives "1E15".
    if (exponent >= 15 || exponent < -5) {
        out += digits[0];
        if (digits.size() > 1) {
            out += DecimalSeparator;
            out.append(digits, 1);
        }
        out += 'E';
        out += IntToStr(exponent);
    } else if (exponent >= 0) {
        const auto integerDigits = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= integerDigits) {
            out += digits;
            out.append(integerDigits - digits.size(), '0');
        } else {
            out.append(digits, 0, integerDigits);
            out += DecimalSeparator;
            out.append(digits, integerDigits);
        }
    } else {
        out += '0';
        out += DecimalSeparator;
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out += digits;
    }
    return out;
}
