/*
 * Checks that a Windows locale name gives that locale's decimal separator, and that unknown names
 * give the point.
 */
#include "framework/runtime/win32/UserDecimalSeparator.h"

#include <gtest/gtest.h>

TEST(DecimalSeparatorOfLocale, ReadsTheLocalesSeparator)
{
    const struct {
        const wchar_t* locale;
        // The name again in narrow characters, for the failure message, which is a narrow stream.
        const char* label;
        char expected;
    } cases[] = {
        {L"hu-HU", "hu-HU", ','},
        {L"de-DE", "de-DE", ','},
        {L"en-US", "en-US", '.'},
        {L"", "", '.'},           // the invariant locale
        {L"xx-XX", "xx-XX", '.'}, // no such locale
        {L"not a locale", "not a locale", '.'},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decimalSeparatorOfLocale(c.locale), c.expected) << c.label;
}
