#pragma once

#include <string>

static_assert(sizeof(int) == 4, "the programs' integers are 32-bit");

// The decimal text of a 32-bit integer: "-12", "0", "2147483647".
std::string IntToStr(int value);

// Reads a 32-bit integer from text. Accepted, in this order: any number of
// leading blanks, an optional '+' or '-', then either decimal digits whose
// signed value fits in 32 bits, or one to eight hexadecimal digits (either
// case) after "$", "x", "X", "0x" or "0X", read as a 32-bit pattern
// ("$FFFFFFFF" is -1) to which the sign then applies. Nothing may follow.
// Any other text, the empty one included, throws EConvertError with the
// message "'<text>' is not a valid integer value".
int StrToInt(const std::string& text);

// The general number format with 15 significant digits: the value rounded to
// 15 significant digits, written without grouping and without trailing
// fractional zeros, with DecimalSeparator before any fraction ("14", "78,5",
// "-12", "31,4159265358979"). Values of 1E15 or more in magnitude, and
// nonzero ones below 1E-5, are written in scientific notation
// ("1,44806940843758E19", "1E-7"); infinities and NaN as "INF", "-INF", "NAN".
std::string FloatToStr(double value);
