// The system's message box, measured while it is open.

#include "tests/robustness/ShownBox.h"

#include "framework/forms/Dialogs.h"
#include "framework/forms/win32/Win32Text.h"
#include "tests/support/win32/WindowProbes.h"

#include <windows.h>

#include <string>

namespace {

using forms::backend::fromWide;

// At file scope, since the timer callback has no parameter that could carry a pointer to the
// result.
ShownBox shown;

void CALLBACK measureAndClose(HWND, UINT, UINT_PTR timer, DWORD)
{
    const HWND box = openMessageBox();
    if (!box)
        return;
    // Stopped only once a box is found; until then each tick tries again.
    KillTimer(nullptr, timer);
    RECT area{};
    GetWindowRect(box, &area);
    shown.width = area.right - area.left;
    shown.height = area.bottom - area.top;
    MONITORINFO monitor{};
    // GetMonitorInfoW fails unless cbSize is filled in first.
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(box, MONITOR_DEFAULTTONEAREST), &monitor);
    // The work area leaves out the taskbar, so it can be smaller than the monitor.
    shown.screenWidth = monitor.rcWork.right - monitor.rcWork.left;
    shown.screenHeight = monitor.rcWork.bottom - monitor.rcWork.top;
    const HWND message = GetDlgItem(box, 0xFFFF);
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(message)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(message, text.data(), static_cast<int>(text.size()))));
    shown.text = fromWide(text);
    const HWND ok = GetDlgItem(box, IDOK);
    RECT okArea{};
    GetWindowRect(ok, &okArea);
    RECT inside{};
    // True only if no part of the button sticks out of the box: the overlap must equal the
    // button's own rectangle.
    shown.okVisible = ok && IsWindowVisible(ok) && IntersectRect(&inside, &okArea, &area) && EqualRect(&inside, &okArea);
    PostMessageW(box, WM_COMMAND, IDOK, reinterpret_cast<LPARAM>(ok));
}

} // namespace

// Shows the box as the program does, with the system's message box.
ShownBox showWithTheToolkit(const std::string& text)
{
    shown = {};
    const MessageBoxPresenter recorder = setMessageBoxPresenter({});
    SetTimer(nullptr, 0, 20, measureAndClose);
    ShowMessage(text);
    // Puts back the presenter that the empty one replaced, so later messages go to it again.
    setMessageBoxPresenter(recorder);
    return shown;
}
