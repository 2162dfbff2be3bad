#pragma once

#include <cstdint>

// A circle's values are an integer times a constant, multiplied with a 64-bit
// mantissa and then rounded to a double. Where long double has a 64-bit
// mantissa that is what the hardware does; elsewhere the same two roundings
// are done in integer arithmetic, so every machine prints the same digits.

// A constant held with a 64-bit mantissa: value = mantissa * 2^exponent,
// with the top bit of the mantissa set.
struct ExtendedConstant {
    std::uint64_t mantissa;
    int exponent;
};

// Pi and 3.14, each rounded to nearest with 64 significant bits.
inline constexpr ExtendedConstant extendedPi{0xC90FDAA22168C235u, -62};
inline constexpr ExtendedConstant extended3_14{0xC8F5C28F5C28F5C3u, -62};

// factor * constant rounded to 64 significant bits, then to a double (both
// to nearest, ties to even). Exact for every |factor| < 2^63.
double extendedProductInSoftware(std::int64_t factor, ExtendedConstant constant);

// The same product computed in long double; only meaningful where long double
// has a 64-bit mantissa.
double extendedProductInHardware(std::int64_t factor, ExtendedConstant constant);

// The product as the shapes compute it: in hardware where long double has a
// 64-bit mantissa, in software elsewhere.
double extendedProduct(std::int64_t factor, ExtendedConstant constant);
