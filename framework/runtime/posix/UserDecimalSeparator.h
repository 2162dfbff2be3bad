#pragma once

#include <string>

// The decimal separator of the named locale ("hu_HU.UTF-8" gives ','), or '.'
// when the locale is not installed or its separator is not one byte.
char decimalSeparatorOfLocale(const std::string& localeName);

// The decimal separator of the locale the environment names for numbers: the
// first of LC_ALL, LC_NUMERIC and LANG that is set and not empty; '.' when
// none is.
char decimalSeparatorOfEnvironment();
