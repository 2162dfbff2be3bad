#pragma once

// The decimal separator of the named Windows locale (L"hu-HU" gives ','), or
// '.' when there is no such locale or its separator is not one ASCII
// character. A null name is the user's own regional settings.
char decimalSeparatorOfLocale(const wchar_t* localeName);

// The separator the user's regional settings hold in the registry
// (HKCU\Control Panel\International, sDecimal), with the same rule: false
// where they hold none.
bool registeredUserDecimalSeparator(char& separator);
