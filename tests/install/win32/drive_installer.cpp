// Answers the installer's and the uninstaller's windows as a user does, from
// outside their process:
//   drive_installer.exe box ID    waits for a message box, prints its text,
//                                 and presses its button ID (IDYES, IDRETRY...;
//                                 0 presses none)
//   drive_installer.exe next      presses the wizard's Next / Install / Close
//                                 button once it is enabled, and waits for the
//                                 next page or the window's end
//   drive_installer.exe form      waits for a program's window (Form1)
//   drive_installer.exe hold FILE SECONDS
//                                 holds FILE open, shared with no one, as
//                                 another program may; prints "held"
// Exits with 0 when the window was there and answered.

#include "framework/forms/win32/Win32Text.h"
#include "tests/support/win32/WindowProbes.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

using forms::backend::fromWide;

bool waitFor(const std::function<bool()>& condition, int milliseconds = 30000)
{
    for (int waited = 0; waited < milliseconds; waited += 50) {
        if (condition())
            return true;
        Sleep(50);
    }
    return condition();
}

// The wizard's page is a dialog inside its window; a message box has none.
HWND innerDialogOf(HWND window) { return FindWindowExW(window, nullptr, L"#32770", nullptr); }

HWND findDialog(bool wizard)
{
    for (HWND window = FindWindowExW(nullptr, nullptr, L"#32770", nullptr); window;
         window = FindWindowExW(nullptr, window, L"#32770", nullptr))
        if (IsWindowVisible(window) && (innerDialogOf(window) != nullptr) == wizard)
            return window;
    return nullptr;
}

int answerBox(int button)
{
    HWND box = nullptr;
    if (!waitFor([&] { return (box = findDialog(false)) != nullptr; })) {
        std::printf("no message box\n");
        return 1;
    }
    std::wstring text;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (classOf(child) == L"Static")
            text += textOf(child);
    std::printf("%s\n", fromWide(text).c_str());
    if (button == 0)
        return 0;
    const HWND control = GetDlgItem(box, button);
    if (!control) {
        std::printf("the box has no button %d\n", button);
        return 1;
    }
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(control));
    return waitFor([&] { return !IsWindow(box); }, 10000) ? 0 : 1;
}

int pressNext()
{
    HWND wizard = nullptr;
    HWND next = nullptr;
    if (!waitFor(
            [&] {
                wizard = findDialog(true);
                next = wizard ? GetDlgItem(wizard, IDOK) : nullptr;
                return next && IsWindowVisible(next) && IsWindowEnabled(next);
            },
            120000)) {
        std::printf("no wizard with an enabled Next button\n");
        return 1;
    }
    const HWND page = innerDialogOf(wizard);
    PostMessageW(wizard, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(next));
    // The next page, a message box of its own, or the end of the window.
    if (waitFor([&] { return !IsWindow(wizard) || innerDialogOf(wizard) != page || findDialog(false); }))
        return 0;
    std::printf("the page stayed\n");
    return 1;
}

int waitForForm()
{
    return waitFor([] {
        const HWND form = FindWindowW(L"AlakzatForm", L"Form1");
        return form && IsWindowVisible(form);
    })
               ? 0
               : 1;
}

int holdOpen(const char* file, int seconds)
{
    const HANDLE handle = CreateFileW(forms::backend::toWide(file).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        std::printf("cannot open %s\n", file);
        return 1;
    }
    std::printf("held\n");
    std::fflush(stdout);
    Sleep(static_cast<DWORD>(seconds) * 1000);
    CloseHandle(handle);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "box" && argc > 2)
        return answerBox(std::atoi(argv[2]));
    if (command == "next")
        return pressNext();
    if (command == "form")
        return waitForForm();
    if (command == "hold" && argc > 3)
        return holdOpen(argv[2], std::atoi(argv[3]));
    std::printf("usage: drive_installer box ID | next | form | hold FILE SECONDS\n");
    return 2;
}
