#include "framework/runtime/posix/UserDecimalSeparator.h"

#include "framework/runtime/FormatSettings.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <locale.h>

char decimalSeparatorOfLocale(const std::string& localeName)
{
    // A locale object of its own: the process-wide C locale stays untouched.
    const locale_t locale = newlocale(LC_NUMERIC_MASK, localeName.c_str(), static_cast<locale_t>(0));
    if (locale == static_cast<locale_t>(0))
        return '.';
    const char* radix = nl_langinfo_l(RADIXCHAR, locale);
    const char separator = radix != nullptr && std::strlen(radix) == 1 ? radix[0] : '.';
    freelocale(locale);
    return separator;
}

char decimalSeparatorOfEnvironment()
{
    // The precedence the C library itself uses for LC_NUMERIC.
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0')
            return decimalSeparatorOfLocale(value);
    }
    return '.';
}

char userDecimalSeparator() { return decimalSeparatorOfEnvironment(); }
