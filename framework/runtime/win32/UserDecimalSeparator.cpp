#include "framework/runtime/win32/UserDecimalSeparator.h"

#include "framework/runtime/FormatSettings.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <iterator>

namespace {

// Windows allows up to three characters; only one ASCII character is one
// byte of our UTF-8 text.
char oneAsciiCharacter(const wchar_t* separator, std::size_t length)
{
    if (length == 1 && separator[0] > 0 && separator[0] < 0x80)
        return static_cast<char>(separator[0]);
    return '.';
}

} // namespace

char decimalSeparatorOfLocale(const wchar_t* localeName)
{
    wchar_t separator[4] = {};
    const int written = GetLocaleInfoEx(localeName, LOCALE_SDECIMAL, separator, std::size(separator));
    // written counts the terminating NUL; 0 is a failure.
    return written > 0 ? oneAsciiCharacter(separator, static_cast<std::size_t>(written - 1)) : '.';
}

bool registeredUserDecimalSeparator(char& separator)
{
    wchar_t value[4] = {};
    DWORD size = sizeof value;
    if (RegGetValueW(HKEY_CURRENT_USER, L"Control Panel\\International", L"sDecimal", RRF_RT_REG_SZ, nullptr, value,
                     &size) != ERROR_SUCCESS)
        return false;
    // size counts the terminating NUL, in bytes.
    separator = oneAsciiCharacter(value, size / sizeof(wchar_t) - 1);
    return true;
}

// The user's regional settings are in the registry, where the Control Panel
// writes them and where a change is seen at once; the locale's answer is
// for a user who has none there. Wine keeps a process's first answer of
// GetLocaleInfoEx for good, so it alone would never follow a change.
char userDecimalSeparator()
{
    char separator = '.';
    if (registeredUserDecimalSeparator(separator))
        return separator;
    return decimalSeparatorOfLocale(LOCALE_NAME_USER_DEFAULT);
}
