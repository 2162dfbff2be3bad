#include "framework/forms/win32/Win32Accessibility.h"

#include "framework/forms/backend/Toolkit.h"
#include "framework/forms/win32/Win32Peers.h"

#include <commctrl.h>
#include <oleacc.h>

#include <map>
#include <vector>

namespace forms::backend::win32 {
namespace {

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

bool comStarted = false;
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
    if (accessibilityTried || !toolkitStarted())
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

void setLiveRegion(HWND window, bool polite)
{
    annotate(window, [polite](Annotation& annotation) { annotation.liveRegion = polite; });
}

// The timer of a live region's announcement, on the region's own window.
constexpr UINT_PTR announcementTimer = 1;

void CALLBACK announceNow(HWND window, UINT, UINT_PTR timer, DWORD)
{
    KillTimer(window, timer);
    if (IsWindowVisible(window) && GetWindowTextLengthW(window) > 0)
        NotifyWinEvent(EVENT_OBJECT_LIVEREGIONCHANGED, window, OBJID_CLIENT, CHILDID_SELF);
}

} // namespace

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

void LiveRegion::set(HWND window, bool on)
{
    on_ = on;
    if (window)
        setLiveRegion(window, on);
}

void LiveRegion::created(HWND window) const
{
    if (on_)
        setLiveRegion(window, true);
}

void LiveRegion::textChanged(HWND window) const
{
    // A timer's message comes once the queue is empty, after the handler
    // that changed the text; setting it again only restarts it.
    if (on_ && window)
        SetTimer(window, announcementTimer, USER_TIMER_MINIMUM, announceNow);
}

void LiveRegion::gone(HWND window) const
{
    if (on_ && window)
        setLiveRegion(window, false);
}

void stopAccessibility()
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
}

void Win32Control::nameForScreenReaders(const std::wstring& name)
{
    accessibleName_ = name;
    if (handle_)
        setAccessibleNameOf(handle_, name);
}

} // namespace forms::backend::win32
