/*
 * Reduces the magnitude of a finite, nonzero double to at most 15 significant decimal digits and a
 * power of ten; the sign is dropped on the way. One of two routes is picked at compile time. The
 * exact route writes the double as an integer times a power of two, expands that into base 10^9
 * limbs, then rounds the resulting text by hand. The other route takes apart the scientific
 * notation of std::to_chars. Both end by stripping trailing zeros, so their results can be
 * compared directly.
 */
#include "framework/runtime/DecimalDigits.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

DecimalDigits decimalDigits(double value)
{
#if ALAKZAT_HAS_FLOAT_TO_CHARS
    return decimalDigitsByToChars(value);
#else
    return decimalDigitsByExactArithmetic(value);
#endif
}

namespace {

constexpr std::size_t kSignificantDigits = 15;

// A nonnegative integer in base 10^9, the least significant limb first:
// big enough for every double's exact decimal expansion.
class DecimalInteger {
public:
    explicit DecimalInteger(std::uint64_t value)
    {
        // Runs at least once, so even zero owns a limb and limbs_.back() is valid.
        do {
            limbs_.push_back(static_cast<std::uint32_t>(value % kBase));
            value /= kBase;
        } while (value != 0);
    }

    void multiplyBy(std::uint32_t factor)
    {
        std::uint64_t carry = 0;
        for (std::uint32_t& limb : limbs_) {
            // With limb below 10^9 and factor and carry below 2^32, this fits in 64 bits and the
            // next carry stays below 2^32.
            const std::uint64_t product = std::uint64_t{limb} * factor + carry;
            limb = static_cast<std::uint32_t>(product % kBase);
            carry = product / kBase;
        }
        // A final carry can exceed 10^9, so it may need two new limbs.
        while (carry != 0) {
            limbs_.push_back(static_cast<std::uint32_t>(carry % kBase));
            carry /= kBase;
        }
    }

    // Multiplies by base^count, in steps that keep each product in 64 bits.
    void multiplyByPower(std::uint32_t base, int count, std::uint32_t largestStep, int exponentOfStep)
    {
        // For 2^100 this takes three steps of 2^31 and leaves 2^7 = 128 for rest, which stays
        // below largestStep.
        for (; count >= exponentOfStep; count -= exponentOfStep)
            multiplyBy(largestStep);
        std::uint32_t rest = 1;
        for (; count > 0; --count)
            rest *= base;
        multiplyBy(rest);
    }

    std::string decimalText() const
    {
        std::string text = std::to_string(limbs_.back());
        for (auto limb = limbs_.rbegin() + 1; limb != limbs_.rend(); ++limb) {
            const std::string part = std::to_string(*limb);
            // Inner limbs need their leading zeros: limbs {5, 1} read "1" then "000000005".
            text.append(9 - part.size(), '0');
            text += part;
        }
        return text;
    }

private:
    static constexpr std::uint32_t kBase = 1'000'000'000;
    std::vector<std::uint32_t> limbs_;
};

void dropTrailingZeros(std::string& digits)
{
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
}

} // namespace

DecimalDigits decimalDigitsByExactArithmetic(double value)
{
    // |value| = mantissa * 2^binaryExponent exactly, with mantissa odd.
    int binaryExponent = 0;
    const double fraction = std::frexp(std::fabs(value), &binaryExponent);
    auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    binaryExponent -= 53;
    // Ends only because the mantissa is nonzero; 78.5 becomes 157 * 2^-1.
    while ((mantissa & 1) == 0) {
        mantissa >>= 1;
        ++binaryExponent;
    }

    // A negative power of two is a power of five over the same power of ten:
    // m * 2^-k = m * 5^k * 10^-k, so the integer's digits are the value's.
    DecimalInteger exact(mantissa);
    int powerOfTen = 0;
    if (binaryExponent >= 0) {
        exact.multiplyByPower(2, binaryExponent, 1u << 31, 31);
    } else {
        exact.multiplyByPower(5, -binaryExponent, 1'220'703'125, 13); // 5^13
        powerOfTen = binaryExponent;
    }
    const std::string all = exact.decimalText();

    DecimalDigits result;
    // For 78.5, 157 * 5 gives "785" and powerOfTen -1, so the exponent is 3 - 1 - 1 = 1.
    result.exponent = static_cast<int>(all.size()) - 1 + powerOfTen;
    result.digits = all.substr(0, kSignificantDigits);
    if (all.size() > kSignificantDigits) {
        const char first = all[kSignificantDigits];
        const bool moreThanHalf =
            first > '5' || (first == '5' && all.find_first_not_of('0', kSignificantDigits + 1) != std::string::npos);
        const bool half = first == '5' && !moreThanHalf;
        // On an exact tie the even digit wins: 1000000000000005 keeps its final 0, while
        // 1000000000000015 goes from 1 to 2.
        const bool lastIsOdd = ((result.digits.back() - '0') & 1) != 0;
        if (moreThanHalf || (half && lastIsOdd)) {
            std::size_t i = result.digits.size();
            while (i > 0 && result.digits[i - 1] == '9')
                result.digits[--i] = '0';
            if (i == 0) {
                // The text is briefly 16 digits long here, but all after the 1 are zeros and get
                // dropped below.
                result.digits.insert(result.digits.begin(), '1'); // 999... became 1000...
                ++result.exponent;
            } else {
                ++result.digits[i - 1];
            }
        }
    }
    dropTrailingZeros(result.digits);
    return result;
}

#if ALAKZAT_HAS_FLOAT_TO_CHARS
DecimalDigits decimalDigitsByToChars(double value)
{
    // to_chars rounds correctly and ignores the C locale, which Qt changes.
    // Its output is "d.dddddddddddddde[+-]x...".
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific,
                                   kSignificantDigits - 1)
                         .ptr;
    const std::string_view formatted(buffer, static_cast<std::size_t>(end - buffer));
    const std::size_t ePos = formatted.find('e');

    DecimalDigits result;
    for (std::size_t i = 0; i < ePos; ++i)
        if (formatted[i] != '.')
            result.digits += formatted[i];
    dropTrailingZeros(result.digits);

    const char* exponentBegin = formatted.data() + ePos + 1;
    // std::from_chars accepts a minus sign but not a plus.
    if (*exponentBegin == '+')
        ++exponentBegin;
    std::from_chars(exponentBegin, end, result.exponent);
    return result;
}
#endif
