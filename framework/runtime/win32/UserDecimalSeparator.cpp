#include "framework/runtime/win32/UserDecimalSeparator.h"

#include "framework/runtime/FormatSettings.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <iterator>

char decimalSeparatorOfLocale(const wchar_t* localeName)
{
    // Windows allows up to three characters; a longer one fails the call.
    wchar_t separator[4] = {};
    const int written = GetLocaleInfoEx(localeName, LOCALE_SDECIMAL, separator, std::size(separator));
    // written counts the terminating NUL: one character means 2.
    if (written == 2 && separator[0] > 0 && separator[0] < 0x80) return static_cast<char>(separator[0]);
    return '.';
}

char userDecimalSeparator() { return decimalSeparatorOfLocale(LOCALE_NAME_USER_DEFAULT); }
