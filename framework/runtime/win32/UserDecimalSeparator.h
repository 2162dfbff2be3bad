#pragma once

// The decimal separator of the named Windows locale (L"hu-HU" gives ','), or
// '.' when there is no such locale or its separator is not one ASCII
// character. A null name is the user's own regional settings.
char decimalSeparatorOfLocale(const wchar_t* localeName);
