#pragma once

// The character written between the integer and the fractional digits of a
// number. Read from the user's regional settings when the program starts
// (userDecimalSeparator), and again on Windows when they change while it
// runs; code and tests may set it.
extern char DecimalSeparator;

// The decimal separator of the user's regional settings, '.' when they give
// none that is one byte. Each platform reads it its own way.
char userDecimalSeparator();
