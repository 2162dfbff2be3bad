// A message box naming a text of any size still fits on the screen.

#include "framework/forms/Dialogs.h"
#include "tests/support/ProgramTexts.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int fieldCapacity = 32767;

// Appends whole pieces, so the result can run past bytes but never ends inside a multi-byte
// character: the two-byte "1 " asked for 32767 bytes gives 32768. The piece must not be empty, or
// the loop would not end.
std::string repeated(const std::string& piece, std::size_t bytes)
{
    std::string text;
    while (text.size() < bytes)
        text += piece;
    return text;
}

std::string narrow(const std::wstring& text)
{
    // The first call, given no buffer, returns the size needed in bytes. The length is passed
    // explicitly, so no terminator is counted or written; an empty text gives 0 and thus an empty
    // string.
    std::string out(static_cast<std::size_t>(WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                                                 nullptr, 0, nullptr, nullptr)),
                    '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(),
                        static_cast<int>(out.size()), nullptr, nullptr);
    return out;
}

// What the box looked like, measured while it was open.
struct ShownBox {
    RECT box{};
    RECT screen{};
    std::string text;
    bool okVisible = false;
};
ShownBox shown;

HWND openBox()
{
    HWND box = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM found) -> BOOL {
            wchar_t name[16] = {};
            GetClassNameW(window, name, 16);
            // #32770 is the window class of the system's dialogs; one that is not visible yet is
            // passed over.
            if (std::wstring(name) == L"#32770" && IsWindowVisible(window)) {
                *reinterpret_cast<HWND*>(found) = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&box));
    return box;
}

void CALLBACK measureAndClose(HWND, UINT, UINT_PTR timer, DWORD)
{
    const HWND box = openBox();
    // Not open yet: the timer keeps running and looks again at its next tick.
    if (!box)
        return;
    KillTimer(nullptr, timer);
    GetWindowRect(box, &shown.box);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(box, MONITOR_DEFAULTTONEAREST), &monitor);
    shown.screen = monitor.rcWork;
    const HWND message = GetDlgItem(box, 0xFFFF);
    // One character more for the terminator that GetWindowTextW writes; the resize to its return
    // value drops it again.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(message)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(message, text.data(), static_cast<int>(text.size()))));
    shown.text = narrow(text);
    const HWND ok = GetDlgItem(box, IDOK);
    RECT okArea{};
    GetWindowRect(ok, &okArea);
    RECT inside{};
    // The overlap of button and box equals the button only when the whole button lies inside; a
    // button cut by the box's edge gives a smaller overlap.
    shown.okVisible = ok && IsWindowVisible(ok) && IntersectRect(&inside, &okArea, &shown.box) && EqualRect(&inside, &okArea);
    // Posted, not sent, so this callback returns before the box handles the click and closes.
    PostMessageW(box, WM_COMMAND, IDOK, reinterpret_cast<LPARAM>(ok));
}

// Shows the box as the program does, with the system's message box.
ShownBox showWithTheToolkit(const std::string& text)
{
    // Cleared for each text, or the measurements of an earlier box could pass for those of one
    // that never opened.
    shown = {};
    const MessageBoxPresenter recorder = setMessageBoxPresenter({});
    // Set before ShowMessage, which blocks until the box closes; the box's own message loop
    // delivers the ticks.
    SetTimer(nullptr, 0, 20, measureAndClose);
    ShowMessage(text);
    setMessageBoxPresenter(recorder);
    return shown;
}

TEST(SystemMessageBox, NamingAHugeTextStillFitsOnTheScreen)
{
    // One unbroken word, nothing but line breaks, words that can wrap at blanks, and two-byte
    // characters.
    const std::string huge[] = {notAnInteger(std::string(fieldCapacity, 'x')),
                                notAnInteger(std::string(fieldCapacity, '\n')),
                                notAnInteger(repeated("1 ", fieldCapacity)),
                                notAnInteger(repeated("é", 2 * fieldCapacity))};
    for (const auto& text : huge) {
        const ShownBox box = showWithTheToolkit(text);
        ASSERT_FALSE(IsRectEmpty(&box.screen)) << "no message box was shown";
        EXPECT_LE(box.box.right - box.box.left, box.screen.right - box.screen.left);
        EXPECT_LE(box.box.bottom - box.box.top, box.screen.bottom - box.screen.top);
        EXPECT_TRUE(box.okVisible);
        EXPECT_LT(box.text.size(), 1000u);
        // Shortened in the middle: the start and the end, which tells what
        // is wrong, stay.
        EXPECT_EQ(box.text.substr(0, 3), text.substr(0, 3));
        EXPECT_TRUE(box.text.ends_with("' is not a valid integer value.")) << box.text;
    }

    // What fits is shown as it is.
    for (const std::string& text : {notAnInteger("12345678901234567890"), std::string("két\nsor")})
        EXPECT_EQ(showWithTheToolkit(text).text, text);
}

} // namespace
