// The forms library's window drawn as a top-level window of the system:
// its frame, font, icon, tab order and window order, and the messages its
// controls and the system send it.

#include "framework/forms/win32/Win32Peers.h"

#include "framework/forms/win32/Win32Internals.h"
#include "framework/forms/win32/Win32Text.h"
#include "framework/runtime/FormatSettings.h"

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <memory>
#include <vector>

namespace forms::backend {
namespace win32 {
namespace {

// The frame the definition's outer size holds (FormDefinition.h); the client
// area is the rest, whatever frame the system draws around it.
constexpr int frameWidth = 2 * frameBorder;
constexpr int frameHeight = 2 * frameBorder + captionHeight;

// Whether the system has a scalable font of that name, which stays sharp
// at any DPI.
bool hasScalableFont(const std::wstring& face)
{
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    face.copy(wanted.lfFaceName, LF_FACESIZE - 1);
    bool found = false;
    const HDC screen = GetDC(nullptr);
    EnumFontFamiliesExW(
        screen, &wanted,
        [](const LOGFONTW*, const TEXTMETRICW*, DWORD type, LPARAM found) -> int {
            if (type & TRUETYPE_FONTTYPE) {
                *reinterpret_cast<bool*>(found) = true;
                return 0;
            }
            return 1;
        },
        reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    return found;
}

// The definition's face where the system has it scalable; else the nearest
// scalable one of the same design. A bitmap face would be blurred or
// jagged at any size but its own.
std::wstring scalableFace(const std::wstring& wanted)
{
    for (const std::wstring& face :
         {wanted, std::wstring(L"Microsoft Sans Serif"), std::wstring(L"Tahoma"), std::wstring(L"Arial")})
        if (!face.empty() && hasScalableFont(face))
            return face;
    return wanted;
}

} // namespace

Win32Window::Win32Window()
{
    static const bool registered = [] {
        WNDCLASSEXW form{};
        form.cbSize = sizeof form;
        form.lpfnWndProc = procedure;
        form.hInstance = GetModuleHandleW(nullptr);
        form.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
        form.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        form.lpszClassName = formWindowClass;
        return RegisterClassExW(&form) != 0;
    }();
    (void)registered;
    handle_ = CreateWindowExW(exStyle, formWindowClass, L"", style, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                              CW_USEDEFAULT, nullptr, nullptr, GetModuleHandleW(nullptr), this);
    if (handle_) {
        dpi_ = dpiOf(handle_);
        textScale_ = textScalePercent();
        formWindowCreated(handle_);
    }
}

Win32Window::~Win32Window()
{
    // Controls outliving the window find their windows gone with it.
    for (Win32Control* control : controls_)
        control->forget();
    if (handle_)
        DestroyWindow(handle_);
    destroyIcons();
    if (font_)
        DeleteObject(font_);
}

LRESULT CALLBACK Win32Window::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept
{
    // Nothing thrown here may reach the system's code that called it.
    try {
        if (message == WM_NCCREATE) {
            auto* created = reinterpret_cast<const CREATESTRUCTW*>(lParam);
            SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created->lpCreateParams));
        }
        auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (self && self->handle_ == window)
            return self->handleMessage(message, wParam, lParam);
        if (self && message == WM_NCCREATE)
            self->handle_ = window;
    } catch (...) {}
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT Win32Window::handleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        return controlCommand(wParam, lParam);
    case DM_GETDEFID:
    case WM_ACTIVATE:
    case WM_SETFOCUS:
        return keyboardAndFocus(message, wParam, lParam);
    case WM_GETDPISCALEDSIZE:
    case WM_DPICHANGED:
        return dpiChange(message, wParam, lParam);
    case WM_CLOSE:
    case WM_SETTINGCHANGE:
    case WM_NCDESTROY:
        return lifetimeAndSettings(message, wParam, lParam);
    default:
        return DefWindowProcW(handle_, message, wParam, lParam);
    }
}

LRESULT Win32Window::controlCommand(WPARAM wParam, LPARAM lParam)
{
    if (Win32Control* control = controlOf(reinterpret_cast<HWND>(lParam)))
        control->command(HIWORD(wParam));
    return 0;
}

LRESULT Win32Window::keyboardAndFocus(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case DM_GETDEFID: {
        // Enter presses the focused button, as Space does.
        const HWND focus = GetFocus();
        if (Win32Control* control = controlOf(focus); control && control->isPushButton())
            return MAKELRESULT(GetDlgCtrlID(focus), DC_HASDEFID);
        return 0;
    }
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            const HWND focus = GetFocus();
            if (focus && IsChild(handle_, focus))
                savedFocus_ = focus;
        } else if (!HIWORD(wParam)) {
            restoreFocus();
        }
        return 0;
    case WM_SETFOCUS:
        restoreFocus();
        return 0;
    default:
        return DefWindowProcW(handle_, message, wParam, lParam);
    }
}

LRESULT Win32Window::dpiChange(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_GETDPISCALEDSIZE: {
        // Asked before a move to a monitor of another DPI: the size that
        // holds the layout there, which WM_DPICHANGED then suggests.
        const RECT outer = outerSizeAt(static_cast<UINT>(wParam));
        auto* size = reinterpret_cast<SIZE*>(lParam);
        size->cx = outer.right - outer.left;
        size->cy = outer.bottom - outer.top;
        return TRUE;
    }
    case WM_DPICHANGED:
        changeDpi(HIWORD(wParam), reinterpret_cast<const RECT*>(lParam));
        return 0;
    default:
        return DefWindowProcW(handle_, message, wParam, lParam);
    }
}

LRESULT Win32Window::lifetimeAndSettings(UINT message, WPARAM wParam, LPARAM lParam)
{
    const HWND window = handle_;
    switch (message) {
    case WM_CLOSE:
        // Closed as the user closes it: gone from the screen, and the event
        // loop ends with the last form; the form itself goes with the
        // application.
        ShowWindow(window, SW_HIDE);
        quitUnlessAFormIsShown();
        return 0;
    case WM_SETTINGCHANGE:
        // The regional settings changed (the Control Panel says "intl"):
        // numbers written from now on follow them.
        if (lParam && std::wcscmp(reinterpret_cast<const wchar_t*>(lParam), L"intl") == 0)
            DecimalSeparator = userDecimalSeparator();
        // The text size has no name of its own in the message: read again
        // on every change, it moves nothing unless it changed.
        changeTextScale(textScalePercent());
        return DefWindowProcW(window, message, wParam, lParam);
    case WM_NCDESTROY:
        for (Win32Control* control : controls_)
            control->forget();
        formWindowDestroyed(window);
        handle_ = nullptr;
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        return DefWindowProcW(window, message, wParam, lParam);
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

Win32Control* Win32Window::controlOf(HWND window) const
{
    if (!window)
        return nullptr;
    for (Win32Control* control : controls_)
        if (control->handle() == window || IsChild(control->handle(), window))
            return control;
    return nullptr;
}

void Win32Window::restoreFocus()
{
    if (!handle_)
        return;
    HWND focus = savedFocus_;
    if (!focus || !IsWindow(focus) || !IsChild(handle_, focus) || !IsWindowVisible(focus))
        focus = firstFocus_ ? firstFocus_->handle() : nullptr;
    if (focus)
        SetFocus(focus);
}

void Win32Window::setTabOrder(const std::vector<ControlPeer*>& order)
{
    tabOrder_.clear();
    for (ControlPeer* peer : order)
        if (auto* control = dynamic_cast<Win32Control*>(peer))
            tabOrder_.push_back(control);
    arrange();
}

std::vector<Win32Control*> Win32Window::windowOrder() const
{
    std::vector<Win32Control*> order;
    const auto place = [&order](Win32Control* control) {
        if (std::find(order.begin(), order.end(), control) == order.end())
            order.push_back(control);
    };
    const auto placeWithItsLabels = [&](Win32Control* control) {
        for (Win32Control* label : controls_)
            if (label->namedControl() == control)
                place(label);
        place(control);
    };
    for (Win32Control* control : tabOrder_)
        placeWithItsLabels(control);
    for (Win32Control* control : controls_)
        if (!control->isGroup())
            placeWithItsLabels(control);
    for (Win32Control* control : controls_)
        place(control);
    return order;
}

void Win32Window::finishControls()
{
    controlsFinished_ = true;
    // Each new child window goes to the bottom of the order.
    for (Win32Control* control : windowOrder())
        control->create();
}

void Win32Window::arrange()
{
    if (!controlsFinished_)
        return;
    HWND previous = HWND_TOP;
    for (Win32Control* control : windowOrder()) {
        const HWND window = control->handle();
        if (!window)
            continue;
        const HWND above = GetWindow(window, GW_HWNDPREV);
        if (previous == HWND_TOP ? above != nullptr : above != previous)
            SetWindowPos(window, previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        previous = window;
    }
}

void Win32Window::layoutControls()
{
    for (Win32Control* control : controls_)
        control->layout();
}

void Win32Window::show(ControlPeer* firstFocus)
{
    if (!handle_)
        return;
    if (!shown_ && firstFocus)
        firstFocus_ = dynamic_cast<Win32Control*>(firstFocus);
    ShowWindow(handle_, SW_SHOW);
    if (shown_)
        return;
    shown_ = true;
    SetForegroundWindow(handle_);
    SetActiveWindow(handle_);
    if (firstFocus_ && firstFocus_->handle())
        SetFocus(firstFocus_->handle());
}

void Win32Window::place()
{
    if (!handle_)
        return;
    const RECT outer = outerSize();
    SetWindowPos(handle_, nullptr, scaled(bounds_.left, dpi_), scaled(bounds_.top, dpi_), outer.right - outer.left,
                 outer.bottom - outer.top, SWP_NOZORDER | SWP_NOACTIVATE);
    fitFrameToClient();
}

void Win32Window::fitFrameToClient()
{
    // The frame the system draws may differ from what it computes for the
    // DPI: the client area is what must come out right.
    const SIZE wanted{scaled(bounds_.width - frameWidth, dpi()), scaled(bounds_.height - frameHeight, dpi())};
    RECT client{};
    RECT outer{};
    GetClientRect(handle_, &client);
    GetWindowRect(handle_, &outer);
    const int moreWidth = wanted.cx - client.right;
    const int moreHeight = wanted.cy - client.bottom;
    if (moreWidth != 0 || moreHeight != 0)
        SetWindowPos(handle_, nullptr, 0, 0, outer.right - outer.left + moreWidth, outer.bottom - outer.top + moreHeight,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
}

RECT Win32Window::outerSizeAt(UINT dpi) const
{
    const UINT layout = layoutDpi(dpi);
    const RECT client{0, 0, scaled(bounds_.width - frameWidth, layout), scaled(bounds_.height - frameHeight, layout)};
    return outerRect(client, style, exStyle, dpi);
}

void Win32Window::makeFont()
{
    LOGFONTW font{};
    font.lfHeight = -scaled(std::max(1, std::abs(fontDefinition_.height)), dpi());
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfOutPrecision = OUT_TT_PRECIS;
    // Smoothed as the user chose (ClearType, grey or none), not forced.
    font.lfQuality = DEFAULT_QUALITY;
    scalableFace(toWide(fontDefinition_.name)).copy(font.lfFaceName, LF_FACESIZE - 1);
    const HFONT previous = font_;
    font_ = CreateFontIndirectW(&font);
    if (handle_)
        SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    for (Win32Control* control : controls_) {
        if (control->handle())
            SendMessageW(control->handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
        control->fontChanged();
    }
    if (previous)
        DeleteObject(previous);
}

void Win32Window::loadIcons()
{
    if (!handle_ || !wantsIcon_)
        return;
    const HICON big = loadProgramIcon(systemMetric(SM_CXICON, dpi_));
    const HICON small = loadProgramIcon(systemMetric(SM_CXSMICON, dpi_));
    // Title bar and task bar.
    SendMessageW(handle_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    SendMessageW(handle_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
    destroyIcons();
    bigIcon_ = big;
    smallIcon_ = small;
}

void Win32Window::destroyIcons()
{
    if (bigIcon_)
        DestroyIcon(bigIcon_);
    if (smallIcon_)
        DestroyIcon(smallIcon_);
    bigIcon_ = smallIcon_ = nullptr;
}

void Win32Window::changeDpi(UINT dpi, const RECT* suggested)
{
    if (dpi == 0 || !handle_)
        return;
    dpi_ = dpi;
    // Where the system suggests, at the size that holds the definition's
    // client area at the new DPI exactly.
    const RECT outer = outerSize();
    const POINT at = suggested ? POINT{suggested->left, suggested->top} : POINT{};
    SetWindowPos(handle_, nullptr, at.x, at.y, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | (suggested ? 0 : SWP_NOMOVE));
    fitFrameToClient();
    makeFont();
    layoutControls();
    loadIcons();
}

void Win32Window::changeTextScale(UINT percent)
{
    if (percent == textScale_ || !handle_)
        return;
    textScale_ = percent;
    const RECT outer = outerSize();
    SetWindowPos(handle_, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    fitFrameToClient();
    makeFont();
    layoutControls();
}

void Win32Window::setCaption(const std::string& caption)
{
    if (handle_)
        SetWindowTextW(handle_, toWide(caption).c_str());
}

void Win32Window::remove(Win32Control* control)
{
    controls_.erase(std::remove(controls_.begin(), controls_.end(), control), controls_.end());
    tabOrder_.erase(std::remove(tabOrder_.begin(), tabOrder_.end(), control), tabOrder_.end());
    if (firstFocus_ == control)
        firstFocus_ = nullptr;
}

} // namespace win32

std::unique_ptr<WindowPeer> createWindow() { return std::make_unique<win32::Win32Window>(); }

} // namespace forms::backend
