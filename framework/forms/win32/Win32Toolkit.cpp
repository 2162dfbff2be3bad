// Win32 under the forms library: start-up, the event loop, message boxes,
// and what the peers ask of the system beyond their own controls.

#include "framework/forms/backend/Toolkit.h"
#include "framework/forms/win32/ResourceIds.h"
#include "framework/forms/win32/Win32Internals.h"
#include "framework/forms/win32/Win32Text.h"

#include <windows.h>
#include <commctrl.h>
#include <oleacc.h>

#include <algorithm>
#include <map>
#include <vector>

namespace forms::backend {

namespace win32 {

const wchar_t formWindowClass[] = L"AlakzatForm";

namespace {

bool started = false;
bool comStarted = false;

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

// The screen reader names of controls, through the system's annotation
// service; Wine has at most a stub of it.
constexpr GUID accPropServicesClass{0xb5f8350b, 0x0548, 0x48b1, {0xa6, 0xee, 0x88, 0xbd, 0x00, 0xb4, 0xa5, 0xe7}};
constexpr GUID accPropServicesInterface{0x6e26e776, 0x04f0, 0x495d, {0x80, 0xe4, 0x33, 0x30, 0x35, 0x2e, 0x31, 0x69}};
constexpr GUID accessibleNameProperty{0x608d3df8, 0x8128, 0x4aa7, {0xa4, 0x28, 0xf5, 0x5e, 0x49, 0x26, 0x72, 0x91}};
// UI Automation's LiveSetting, and its value Polite.
constexpr GUID liveSettingProperty{0xc12bcd8e, 0x2a8e, 0x4950, {0x8a, 0xe7, 0x36, 0x25, 0x11, 0x1d, 0x58, 0xeb}};
constexpr LONG politeLiveSetting = 1;

// What a window is annotated with, kept until the service runs. COM and
// the service start when an accessibility client first asks one of these
// windows about itself (WM_GETOBJECT), as a screen reader does before it
// reads it: a program that no screen reader reads is spared their half a
// megabyte.
struct Annotation {
    std::wstring name; // empty: none
    bool liveRegion = false;
};

std::map<HWND, Annotation>& annotations()
{
    static std::map<HWND, Annotation> windows;
    return windows;
}

IAccPropServices* accessibility = nullptr;
bool accessibilityTried = false;
constexpr UINT_PTR annotationSubclass = 1;

void apply(HWND window, const Annotation& annotation)
{
    MSAAPROPID name = accessibleNameProperty;
    if (annotation.name.empty())
        accessibility->ClearHwndProps(window, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, &name, 1);
    else
        accessibility->SetHwndPropStr(window, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, name,
                                      annotation.name.c_str());
    // Wine's service answers E_NOTIMPL: the live region's event alone goes
    // out there.
    MSAAPROPID live = liveSettingProperty;
    if (!annotation.liveRegion) {
        accessibility->ClearHwndProps(window, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, &live, 1);
        return;
    }
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_I4;
    value.lVal = politeLiveSetting;
    accessibility->SetHwndProp(window, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, live, value);
}

void startAccessibility()
{
    if (accessibilityTried || !started)
        return;
    accessibilityTried = true;
    comStarted = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    void* services = nullptr;
    if (comStarted && SUCCEEDED(CoCreateInstance(accPropServicesClass, nullptr, CLSCTX_INPROC_SERVER,
                                                 accPropServicesInterface, &services)))
        accessibility = static_cast<IAccPropServices*>(services);
    if (accessibility)
        for (const auto& [window, annotation] : annotations())
            apply(window, annotation);
}

LRESULT CALLBACK annotatedWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    if (message == WM_GETOBJECT) {
        startAccessibility();
    } else if (message == WM_NCDESTROY) {
        annotations().erase(window);
        RemoveWindowSubclass(window, annotatedWindow, annotationSubclass);
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

// Changes what the window is annotated with; an annotation with nothing
// left is dropped.
template <class Change>
void annotate(HWND window, Change change)
{
    auto& all = annotations();
    const bool known = all.count(window) != 0;
    Annotation& annotation = all[window];
    change(annotation);
    if (accessibility)
        apply(window, annotation);
    if (annotation.name.empty() && !annotation.liveRegion) {
        all.erase(window);
        if (known)
            RemoveWindowSubclass(window, annotatedWindow, annotationSubclass);
    } else if (!known) {
        SetWindowSubclass(window, annotatedWindow, annotationSubclass, 0);
    }
}

// The combo box's own field is what has the focus, and what a reader names.
std::vector<HWND> namedParts(HWND window)
{
    std::vector<HWND> parts{window};
    COMBOBOXINFO combo{};
    combo.cbSize = sizeof combo;
    if (GetComboBoxInfo(window, &combo) && combo.hwndItem && combo.hwndItem != window)
        parts.push_back(combo.hwndItem);
    return parts;
}

HMODULE programModule() { return GetModuleHandleW(nullptr); }

// The timer of a live region's announcement, on the region's own window.
constexpr UINT_PTR announcementTimer = 1;

void CALLBACK announceNow(HWND window, UINT, UINT_PTR timer, DWORD)
{
    KillTimer(window, timer);
    if (IsWindowVisible(window) && GetWindowTextLengthW(window) > 0)
        NotifyWinEvent(EVENT_OBJECT_LIVEREGIONCHANGED, window, OBJID_CLIENT, CHILDID_SELF);
}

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

void setAccessibleNameOf(HWND window, const std::wstring& name)
{
    for (HWND part : namedParts(window))
        annotate(part, [&name](Annotation& annotation) { annotation.name = name; });
}

void clearAccessibleNameOf(HWND window)
{
    for (HWND part : namedParts(window))
        annotate(part, [](Annotation& annotation) { annotation.name.clear(); });
}

void setLiveRegion(HWND window, bool polite)
{
    annotate(window, [polite](Annotation& annotation) { annotation.liveRegion = polite; });
}

void announceChangeOf(HWND window)
{
    // A timer's message comes once the queue is empty, after the handler
    // that changed the text; setting it again only restarts it.
    SetTimer(window, announcementTimer, USER_TIMER_MINIMUM, announceNow);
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
    if (accessibility) {
        accessibility->Release();
        accessibility = nullptr;
    }
    accessibilityTried = false;
    annotations().clear();
    if (comStarted)
        CoUninitialize();
    comStarted = false;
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
