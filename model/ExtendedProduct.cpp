#include "model/ExtendedProduct.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// An unsigned 128-bit number as two 64-bit halves.
struct Wide {
    std::uint64_t high;
    std::uint64_t low;
};

// The exact product of two 64-bit numbers, from 32-bit halves so that no
// compiler extension is needed.
Wide multiplyExactly(std::uint64_t x, std::uint64_t y)
{
    const std::uint64_t mask = 0xFFFFFFFFu;
    std::uint64_t xLow = x & mask;
    std::uint64_t xHigh = x >> 32;
    std::uint64_t yLow = y & mask;
    std::uint64_t yHigh = y >> 32;

    std::uint64_t lowLow = xLow * yLow;
    std::uint64_t lowHigh = xLow * yHigh;
    std::uint64_t highLow = xHigh * yLow;
    std::uint64_t highHigh = xHigh * yHigh;

    // The middle column: at most three 32-bit numbers, so it cannot overflow.
    std::uint64_t middle = (lowLow >> 32) + (lowHigh & mask) + (highLow & mask);

    Wide product;
    product.low = (middle << 32) | (lowLow & mask);
    product.high = highHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32);
    return product;
}

// Rounds to nearest, ties to even, a number whose top part `kept` is what
// remains after shifting it right by `count` (1..63) bits; the low `count`
// bits of `dropped` are the bits shifted out.
std::uint64_t roundDropped(std::uint64_t kept, std::uint64_t dropped, int count)
{
    std::uint64_t half = std::uint64_t{1} << (count - 1);
    std::uint64_t below = dropped & ((std::uint64_t{1} << count) - 1);
    if (below > half || (below == half && (kept & 1) != 0)) {
        kept = kept + 1;
    }
    return kept;
}

} // namespace

double extendedProductInSoftware(std::int64_t factor, ExtendedConstant constant)
{
    // The magnitude by unsigned negation, which is defined for INT64_MIN too.
    std::uint64_t magnitude = static_cast<std::uint64_t>(factor);
    if (factor < 0) {
        magnitude = 0 - magnitude;
    }

    Wide product = multiplyExactly(magnitude, constant.mantissa);
    int exponent = constant.exponent;

    // First rounding: to 64 significant bits, as the long double product.
    std::uint64_t significand;
    if (product.high == 0) {
        significand = product.low;
    } else {
        // The product is at most 2^63 * (2^64 - 1), so the shift is 1..63.
        int shift = 64 - std::countl_zero(product.high);
        significand = (product.high << (64 - shift)) | (product.low >> shift);
        significand = roundDropped(significand, product.low, shift);
        exponent = exponent + shift;
        if (significand == 0) {
            // All ones rounded up to 2^64.
            significand = std::uint64_t{1} << 63;
            exponent = exponent + 1;
        }
    }

    // Second rounding: to the 53 bits of a double.
    int length = 64 - std::countl_zero(significand);
    if (length > 53) {
        int shift = length - 53;
        significand = roundDropped(significand >> shift, significand, shift);
        exponent = exponent + shift;
    }

    // At most 2^53 now, so the conversion is exact and ldexp only scales.
    double result = std::ldexp(static_cast<double>(significand), exponent);
    if (factor < 0) {
        result = -result;
    }
    return result;
}

double extendedProductInHardware(std::int64_t factor, ExtendedConstant constant)
{
    long double value = std::ldexp(static_cast<long double>(constant.mantissa), constant.exponent);
    return static_cast<double>(static_cast<long double>(factor) * value);
}

double extendedProduct(std::int64_t factor, ExtendedConstant constant)
{
    if constexpr (std::numeric_limits<long double>::digits == 64) {
        return extendedProductInHardware(factor, constant);
    } else {
        return extendedProductInSoftware(factor, constant);
    }
}
