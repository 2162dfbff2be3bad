// The decimal separator follows the user's regional settings while the
// program runs: changed as the Control Panel changes it (SetLocaleInfoW,
// then WM_SETTINGCHANGE with "intl" to every window), the next listing uses
// the new one. Changes the Wine prefix's settings, and puts them back.

#include "framework/forms/win32/Win32Windows.h"
#include "framework/runtime/win32/UserDecimalSeparator.h"
#include "tests/support/Form1Fixture.h"

#include <windows.h>

namespace {

void changeSeparatorAsTheControlPanelDoes(const wchar_t* separator)
{
    ASSERT_TRUE(SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator));
    DWORD_PTR result = 0;
    SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"intl"), SMTO_ABORTIFHUNG, 5000,
                        &result);
}

class SettingsChangeTest : public Form1Test {
protected:
    void SetUp() override
    {
        Form1Test::SetUp();
        char separator = '.';
        ASSERT_TRUE(registeredUserDecimalSeparator(separator)) << "the prefix has regional settings";
        saved_[0] = static_cast<wchar_t>(separator);
    }
    void TearDown() override
    {
        changeSeparatorAsTheControlPanelDoes(saved_);
        Form1Test::TearDown();
    }

private:
    wchar_t saved_[2] = {L'.', L'\0'};
};

TEST_F(SettingsChangeTest, NextListingUsesTheNewSeparator)
{
    recordCircle("5", "1");
    for (const wchar_t* separator : {L".", L",", L"."}) {
        changeSeparatorAsTheControlPanelDoes(separator);
        const std::string perimeter = separator[0] == L',' ? "31,4159265358979" : "31.4159265358979";
        const std::string sentence = list("1");
        EXPECT_NE(sentence.find(perimeter), std::string::npos)
            << sentence << ", after changing to " << char(separator[0]);
    }

    // Another setting's change leaves the separator as it is.
    DecimalSeparator = ';';
    SendMessageW(windowOf(*Form1), WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"Environment"));
    SendMessageW(windowOf(*Form1), WM_SETTINGCHANGE, SPI_SETWORKAREA, 0);
    EXPECT_EQ(DecimalSeparator, ';');
}

} // namespace
