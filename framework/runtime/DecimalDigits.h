#pragma once

#include <string>
#include <version>

// Whether the standard library converts floating point with std::to_chars:
// libstdc++ does; the libc++ of Debian's emscripten does not.
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
#define ALAKZAT_HAS_FLOAT_TO_CHARS 1
#else
#define ALAKZAT_HAS_FLOAT_TO_CHARS 0
#endif

// The magnitude of a double rounded to 15 significant decimal digits, ties
// to even: d1.d2...dn times ten to the power exponent, with 1 to 15 digits
// and no trailing zeros ("785", 1 for 78.5).
struct DecimalDigits {
    std::string digits;
    int exponent = 0;
    bool operator==(const DecimalDigits&) const = default;
};

// The digits FloatToStr writes, from the source this build has. The value
// must be finite and nonzero.
DecimalDigits decimalDigits(double value);

// The two sources, which give the same digits. Exact integer arithmetic
// works everywhere; to_chars only where the standard library has it.
DecimalDigits decimalDigitsByExactArithmetic(double value);
#if ALAKZAT_HAS_FLOAT_TO_CHARS
DecimalDigits decimalDigitsByToChars(double value);
#endif
