// Win32 under the forms library: start-up, the event loop, message boxes,
// and what the peers ask of the system beyond their own controls (its DPI,
// frames and icons; screen readers are Win32Accessibility.cpp's).

#include "framework/forms/backend/Toolkit.h"
#include "framework/forms/win32/ResourceIds.h"
#include "framework/forms/win32/Win32Accessibility.h"
#include "framework/forms/win32/Win32Internals.h"
#include "framework/forms/win32/Win32Text.h"

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <vector>

namespace forms::backend {

namespace win32 {

const wchar_t formWindowClass[] = L"AlakzatForm";

namespace {

bool started = false;

std::vector<HWND>& formWindows()
{
    static std::vector<HWND> windows;
    return windows;
}

// Functions of newer Windows versions, looked up where the program runs: a
// system without them has the older ones' behaviour (one DPI for all).
template <class Function>
Function userFunction(const char* name)
{
    const HMODULE user = GetModuleHandleW(L"user32.dll");
    if (!user)
        return nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(user, name)));
}

using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
using AdjustWindowRectExForDpiFunction = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
using GetSystemMetricsForDpiFunction = int(WINAPI*)(int, UINT);
using SetProcessDpiAwarenessContextFunction = BOOL(WINAPI*)(HANDLE);

HMODULE programModule() { return GetModuleHandleW(nullptr); }

} // namespace

void formWindowCreated(HWND window) { formWindows().push_back(window); }

void formWindowDestroyed(HWND window)
{
    auto& windows = formWindows();
    windows.erase(std::remove(windows.begin(), windows.end(), window), windows.end());
}

bool isFormWindow(HWND window)
{
    const auto& windows = formWindows();
    return window && std::find(windows.begin(), windows.end(), window) != windows.end();
}

void quitUnlessAFormIsShown()
{
    const auto& windows = formWindows();
    if (std::none_of(windows.begin(), windows.end(), [](HWND window) { return IsWindowVisible(window); }))
        PostQuitMessage(0);
}

UINT dpiOf(HWND window)
{
    static const auto getDpiForWindow = userFunction<GetDpiForWindowFunction>("GetDpiForWindow");
    if (getDpiForWindow && window)
        if (const UINT dpi = getDpiForWindow(window))
            return dpi;
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : 96;
}

int scaled(int pixelsAt96, UINT dpi) { return MulDiv(pixelsAt96, static_cast<int>(dpi), 96); }

RECT outerRect(const RECT& client, DWORD style, DWORD exStyle, UINT dpi)
{
    static const auto adjustForDpi = userFunction<AdjustWindowRectExForDpiFunction>("AdjustWindowRectExForDpi");
    RECT outer = client;
    if (!adjustForDpi || !adjustForDpi(&outer, style, FALSE, exStyle, dpi))
        AdjustWindowRectEx(&outer, style, FALSE, exStyle);
    return outer;
}

UINT textScalePercent()
{
    DWORD percent = 0;
    DWORD size = sizeof percent;
    if (RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Accessibility", L"TextScaleFactor", RRF_RT_REG_DWORD,
                     nullptr, &percent, &size) != ERROR_SUCCESS)
        return 100;
    return std::clamp<UINT>(percent, 100, 225);
}

int systemMetric(int index, UINT dpi)
{
    static const auto metricForDpi = userFunction<GetSystemMetricsForDpiFunction>("GetSystemMetricsForDpi");
    return metricForDpi ? metricForDpi(index, dpi) : GetSystemMetrics(index);
}

HICON loadProgramIcon(int size)
{
    // Null in a program built without the icon: its tests.
    return static_cast<HICON>(
        LoadImageW(programModule(), MAKEINTRESOURCEW(IDI_ALAKZAT), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
}

} // namespace win32

using namespace win32;

std::string programName()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return "alakzat";
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(2 * path.size());
    }
    std::wstring name = path.substr(path.find_last_of(L"\\/") + 1);
    if (const auto dot = name.find_last_of(L'.'); dot != std::wstring::npos && dot > 0)
        name.resize(dot);
    return fromWide(name);
}

void startToolkit(const std::string& /*programName*/)
{
    if (started)
        return;
    // Sharp at every monitor's DPI; the manifest says so too, and then this
    // call changes nothing.
    if (const auto setAwareness = userFunction<SetProcessDpiAwarenessContextFunction>("SetProcessDpiAwarenessContext"))
        setAwareness(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4))); // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES;
    InitCommonControlsEx(&controls);
    started = true;
}

bool toolkitStarted() { return started; }

void runEventLoop()
{
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // Tab, Shift+Tab, Enter, Space and Escape as in a dialog.
        const HWND form = message.hwnd ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
        if (isFormWindow(form) && IsDialogMessageW(form, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void stopToolkit()
{
    stopAccessibility();
    started = false;
}

void showMessageBox(const MessageBoxContent& content)
{
    // Owned by the form the user is in, which the box keeps disabled while
    // it is open and which gets the focus back where it was afterwards.
    HWND owner = GetActiveWindow();
    if (!isFormWindow(owner)) {
        owner = nullptr;
        for (HWND window : formWindows())
            if (IsWindowVisible(window)) {
                owner = window;
                break;
            }
    }
    const UINT type = MB_OK | (content.icon == MessageBoxIcon::Error ? MB_ICONERROR : 0) | (owner ? 0 : MB_TASKMODAL);
    MessageBoxW(owner, toWide(fitForABox(content.text)).c_str(), toWide(content.caption).c_str(), type);
}

} // namespace forms::backend
