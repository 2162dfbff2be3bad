// The user's settings while the program runs, changed as Windows' own
// settings change them. The decimal separator (SetLocaleInfoW, then
// WM_SETTINGCHANGE with "intl" to every window): the next listing uses the
// new one. The text size ("Make text bigger", the TextScaleFactor of the
// user's accessibility settings): the window is drawn at that scale on top
// of the DPI, from start-up or after a change, with nothing cut off.
// Changes the Wine prefix's settings, and puts them back.

#include "framework/forms/win32/Win32Windows.h"
#include "framework/runtime/win32/UserDecimalSeparator.h"
#include "tests/support/Form1Fixture.h"
#include "tests/support/Form1Layout.h"
#include "tests/support/win32/WindowProbes.h"

#include <windows.h>

#include <string>

namespace {

// Changes Windows settings under a running Form1 and checks what its window does. Both settings
// take the same route: a helper stores the value, then broadcasts WM_SETTINGCHANGE and waits for
// the windows to answer, so the assertions after it run once the form has had the message. The
// separator tests look at listed text and at DecimalSeparator, the text-size tests measure the
// live windows through expectDrawnAt. Stored values outlive a test, so each fixture resets them in
// TearDown.
void changeSeparatorAsTheControlPanelDoes(const wchar_t* separator)
{
    ASSERT_TRUE(SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator));
    DWORD_PTR result = 0;
    // With HWND_BROADCAST the 5000 ms count for each top-level window, not for the whole call;
    // SMTO_ABORTIFHUNG keeps a hung one from using up its share.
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
    // TearDown runs even when SetUp stops at its assertion, and then writes this initial '.'. The
    // second element stays zero as the terminator SetLocaleInfoW needs.
    wchar_t saved_[2] = {L'.', L'\0'};
};

TEST_F(SettingsChangeTest, NextListingUsesTheNewSeparator)
{
    recordCircle("5", "1");
    // The last '.' has to replace the comma again, so a form that took only the first change would
    // fail.
    for (const wchar_t* separator : {L".", L",", L"."}) {
        changeSeparatorAsTheControlPanelDoes(separator);
        // 2 * pi * 5 to 15 significant digits; only the separator differs.
        const std::string perimeter = separator[0] == L',' ? "31,4159265358979" : "31.4159265358979";
        const std::string sentence = list("1");
        EXPECT_NE(sentence.find(perimeter), std::string::npos)
            << sentence << ", after changing to " << char(separator[0]);
    }

    // Another setting's change leaves the separator as it is.
    DecimalSeparator = ';';
    // This test never stored ';' in Windows, so rereading the setting on either message would
    // overwrite it and show. The second message has a null lParam, so the form must also cope with
    // a change that names no section.
    SendMessageW(windowOf(*Form1), WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"Environment"));
    SendMessageW(windowOf(*Form1), WM_SETTINGCHANGE, SPI_SETWORKAREA, 0);
    EXPECT_EQ(DecimalSeparator, ';');
}

namespace textsize {

const wchar_t accessibilityKey[] = L"Software\\Microsoft\\Accessibility";

// As Settings stores it; 0 removes it (never set).
void storeTextScale(DWORD percent)
{
    // The delete's result is ignored, as the value may already be absent. Nothing is broadcast
    // here, so a running form is not told.
    if (percent == 0)
        RegDeleteKeyValueW(HKEY_CURRENT_USER, accessibilityKey, L"TextScaleFactor");
    else
        ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, accessibilityKey, L"TextScaleFactor", REG_DWORD, &percent,
                                  sizeof percent),
                  ERROR_SUCCESS);
}

// Unlike the separator's "intl", this message names nothing, so the form has to look up the text
// scale on a change that does not say what changed.
void changeTextScaleAsSettingsDoes(DWORD percent)
{
    storeTextScale(percent);
    DWORD_PTR result = 0;
    SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, 0, SMTO_ABORTIFHUNG, 5000, &result);
}

HWND form() { return windowOf(*Form1); }
HWND windowNamed(const char* name) { return windowOf(*Form1->FindComponent<TControl>(name)); }

RECT placeOf(HWND window)
{
    RECT area{};
    GetWindowRect(window, &area);
    // From screen coordinates (nullptr) to the form's client area; the RECT is passed as its two
    // corner points.
    MapWindowPoints(nullptr, form(), reinterpret_cast<POINT*>(&area), 2);
    return area;
}

// Measures in the window's own font. DT_CALCRECT draws nothing and only resizes the box: a single
// line widens it from 0, while DT_WORDBREAK needs a real width to wrap at. DT_NOPREFIX counts & as
// a character.
SIZE textExtentIn(HWND window, const std::wstring& text, UINT format = DT_SINGLELINE, int width = 0)
{
    const HDC dc = GetDC(window);
    const HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)));
    RECT box{0, 0, width, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, format | DT_CALCRECT | DT_NOPREFIX);
    // The window still uses its font, so the DC gets its previous one back before it is released.
    SelectObject(dc, previous);
    ReleaseDC(window, dc);
    return {box.right, box.bottom};
}

// The window at `percent` of its size at 96 DPI: the client area, every
// control's place and the font; each caption and the listed sentence fit.
void expectDrawnAt(int percent)
{
    // MulDiv rounds to the nearest pixel, halves upwards: the height 453 at 150 % is 679.5 and
    // gives 680. The DPI does not enter, so the numbers hold for a form at 96 DPI.
    const auto at = [percent](int pixels) { return MulDiv(pixels, percent, 100); };
    const std::string where = " at " + std::to_string(percent) + " %";
    RECT client{};
    GetClientRect(form(), &client);
    EXPECT_EQ(client.right, at(447)) << "client width" << where;
    EXPECT_EQ(client.bottom, at(453)) << "client height" << where;
    for (const auto& place : Form1Layout::fixedSize) {
        const auto p = Form1Layout::inClientArea(place);
        const RECT area = placeOf(windowNamed(p.name));
        EXPECT_EQ(area.left, at(p.left)) << p.name << where;
        EXPECT_EQ(area.top, at(p.top)) << p.name << where;
        // Place and size are rounded separately, so a right edge may differ from its own scaled
        // value: left 1 and width 1 at 150 % end at 2 + 2 = 4, not at 3.
        EXPECT_EQ(area.right - area.left, at(p.width)) << p.name << where;
        EXPECT_EQ(area.bottom - area.top, at(p.height)) << p.name << where;
    }
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(windowNamed("Edit1"), WM_GETFONT, 0, 0)), sizeof font, &font);
    // A negative lfHeight asks for the character height without internal leading; 11 at 150 % is
    // 16.5, so -17.
    EXPECT_EQ(font.lfHeight, -at(11)) << "the font" << where;

    // These follow their captions, so there is only a lower limit to check, not an exact size.
    for (const auto& place : Form1Layout::sizedToText) {
        const SIZE text = captionExtentOf(windowNamed(place.name));
        const RECT area = placeOf(windowNamed(place.name));
        EXPECT_GE(area.right - area.left, text.cx) << place.name << " is clipped" << where;
        EXPECT_GE(area.bottom - area.top, text.cy) << place.name << " is clipped" << where;
    }
    // A label that grows with its text must still end before the field beside it.
    EXPECT_LT(placeOf(windowNamed("Label1")).right, placeOf(windowNamed("Edit1")).left) << where;
    for (const char* button : {"Button1", "Button2"}) {
        const RECT area = placeOf(windowNamed(button));
        const SIZE text = textExtentIn(windowNamed(button), textOf(windowNamed(button)));
        // More than 4 scaled pixels of the width must stay free, 9 of them at 225 %.
        EXPECT_LT(text.cx, area.right - area.left - at(4)) << button << "'s caption is clipped" << where;
        EXPECT_LT(text.cy, area.bottom - area.top) << button << "'s caption is clipped" << where;
    }
    for (const char* field : {"Edit1", "ComboBox1", "ComboBox3"}) {
        RECT inner{};
        GetClientRect(windowNamed(field), &inner);
        EXPECT_GE(inner.bottom, textExtentIn(windowNamed(field), L"\u00C1g").cy) << field << " cuts its text" << where;
    }
    const HWND result = windowNamed("Label5");
    const RECT area = placeOf(result);
    // Wrapped at the label's present width, so the height covers all the lines the sentence needs
    // there.
    const SIZE sentence = textExtentIn(result, textOf(result), DT_WORDBREAK, area.right - area.left);
    EXPECT_LE(sentence.cy, area.bottom - area.top) << "the listed sentence is clipped" << where;
}

class TextScaleTest : public Form1Test {
protected:
    void TearDown() override
    {
        Form1Test::TearDown();
        // Also runs when a test body stops early, so the next test starts with no value stored.
        changeTextScaleAsSettingsDoes(0);
    }
};

TEST_F(TextScaleTest, FollowsAChangeOfTheTextSize)
{
    // Listed first, so that Label5 holds a sentence when its fit is checked.
    recordCircle("5", "1");
    list("1");
    expectDrawnAt(100);
    // Each size must come from the one at 100 %, not from the last one shown: the width 447 gives
    // 671 at 150 %, and scaling that on to 225 % would give 1007 instead of 1006.
    for (DWORD percent : {150u, 225u, 100u}) {
        changeTextScaleAsSettingsDoes(percent);
        expectDrawnAt(static_cast<int>(percent));
    }
    changeTextScaleAsSettingsDoes(400); // beyond what Settings offers: its largest
    // The form was last at 100 %, so 225 cannot be left over from the step before.
    expectDrawnAt(225);
}

class LargeTextAtStartTest : public Form1Test {
protected:
    void SetUp() override
    {
        // Stored before the base fixture's SetUp and without a broadcast, so the form has to read
        // the scale by itself as it starts.
        storeTextScale(150);
        Form1Test::SetUp();
    }
    void TearDown() override
    {
        Form1Test::TearDown();
        storeTextScale(0);
    }
};

TEST_F(LargeTextAtStartTest, StartsAtTheTextSizeSet)
{
    expectDrawnAt(150);
    recordCircle("5", "1");
    list("1");
    // Checked again because Label5 now has the listed sentence to fit.
    expectDrawnAt(150);
}

} // namespace textsize

} // namespace
