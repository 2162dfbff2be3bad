// The programs' window written directly in Win32, with nothing of our
// framework: what Windows alone needs to show it. make bench compares the
// Windows programs' start-up under Wine with this one's.
//
// It must stay the same window as window/Form1Definition.cpp builds: same
// geometry (a client area of 447 by 453 at 96 DPI, scaled to the monitor's),
// texts, font, items, selection, tab order and the focus at start, and the
// same resources (icon, manifest), so that the two draw the same first frame.

#ifndef UNICODE
#define UNICODE
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <commctrl.h>

#include "framework/forms/win32/ResourceIds.h"

#include <initializer_list>

namespace {

UINT dpi = USER_DEFAULT_SCREEN_DPI;
HFONT font = nullptr;

int scaled(int pixelsAt96) { return MulDiv(pixelsAt96, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI); }

HWND control(HWND window, const wchar_t* className, const wchar_t* text, DWORD style, DWORD exStyle, int left, int top,
             int width, int height)
{
    HWND hwnd = CreateWindowExW(exStyle, className, text, WS_CHILD | WS_VISIBLE | style, scaled(left), scaled(top),
                                scaled(width), scaled(height), window, nullptr, GetModuleHandleW(nullptr), nullptr);
    SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return hwnd;
}

// A label as wide and high as its text, as the definition's auto-sized ones are.
void label(HWND window, const wchar_t* text, int left, int top)
{
    HWND hwnd = control(window, L"STATIC", text, SS_LEFT | SS_NOPREFIX, 0, left, top, 0, 0);
    HDC dc = GetDC(hwnd);
    HGDIOBJ previous = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc, text, lstrlenW(text), &size);
    SelectObject(dc, previous);
    ReleaseDC(hwnd, dc);
    SetWindowPos(hwnd, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

HWND comboBox(HWND window, const wchar_t* const* items, int count, int selected, int left, int top, int width)
{
    // The height given to a combo box is that of its dropped-down list.
    HWND hwnd = control(window, L"COMBOBOX", L"", CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP, 0, left, top,
                        width, 21 + 8 * 13);
    for (int i = 0; i < count; ++i)
        SendMessageW(hwnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(items[i]));
    SendMessageW(hwnd, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
    return hwnd;
}

LRESULT CALLBACK windowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// The definition's face where the system has it as TrueType, sharp at any
// DPI; else the nearest TrueType face of the same design, as the programs
// choose it.
const wchar_t* scalableFace()
{
    for (const wchar_t* face : {L"MS Sans Serif", L"Microsoft Sans Serif", L"Tahoma", L"Arial"}) {
        LOGFONTW wanted{};
        wanted.lfCharSet = DEFAULT_CHARSET;
        lstrcpynW(wanted.lfFaceName, face, LF_FACESIZE);
        bool found = false;
        HDC screen = GetDC(nullptr);
        EnumFontFamiliesExW(
            screen, &wanted,
            [](const LOGFONTW*, const TEXTMETRICW*, DWORD type, LPARAM found) -> int {
                if (!(type & TRUETYPE_FONTTYPE))
                    return 1;
                *reinterpret_cast<bool*>(found) = true;
                return 0;
            },
            reinterpret_cast<LPARAM>(&found), 0);
        ReleaseDC(nullptr, screen);
        if (found)
            return face;
    }
    return L"MS Sans Serif";
}

HICON icon(int systemMetric)
{
    const int size = GetSystemMetricsForDpi(systemMetric, dpi);
    return static_cast<HICON>(
        LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_ALAKZAT), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
}

} // namespace

int main()
{
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);

    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"AlakzatFloor";
    RegisterClassExW(&windowClass);

    // Not WS_CLIPCHILDREN: a group box draws only its frame, and the window
    // must paint the background inside it.
    const DWORD style = WS_OVERLAPPEDWINDOW;
    HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"Form1", style, CW_USEDEFAULT, CW_USEDEFAULT,
                                  CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
    dpi = GetDpiForWindow(window);
    RECT frame{0, 0, scaled(447), scaled(453)};
    AdjustWindowRectExForDpi(&frame, style, FALSE, 0, dpi);
    SetWindowPos(window, nullptr, scaled(192), scaled(124), frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon(SM_CXICON)));
    SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon(SM_CXSMICON)));

    font = CreateFontW(-scaled(11), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_TT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, scalableFace());

    const wchar_t* const kinds[] = {L"Kör", L"Négyzet"};
    const wchar_t* const slots[] = {L"1", L"2", L"3", L"4", L"5"};
    // Created in the window's tab order; the labels where they stand.
    HWND kind = comboBox(window, kinds, 2, 1, 16, 16, 153);
    label(window, L"Az a oldal hossza:", 16, 48);
    control(window, L"EDIT", L"", ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE, 120, 48, 49, 21);
    label(window, L"A b oldal hossza:", 16, 80);
    control(window, L"EDIT", L"", ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE, 120, 80, 49, 21);
    control(window, L"BUTTON", L"Új felvétele", BS_PUSHBUTTON | WS_TABSTOP, 0, 24, 152, 129, 25);
    label(window, L"Index:", 16, 112);
    comboBox(window, slots, 5, 0, 120, 112, 49);
    // The group's controls stand beside it, placed inside its frame, and
    // below it in the Z order: none clips its siblings, or the group box
    // would hide them.
    control(window, L"BUTTON", L"Megtekintés:", BS_GROUPBOX, 0, 16, 200, 409, 225);
    label(window, L"Index:", 16 + 16, 200 + 24);
    comboBox(window, slots, 5, 0, 16 + 56, 200 + 24, 49);
    control(window, L"BUTTON", L"Listázás", BS_PUSHBUTTON | WS_TABSTOP, 0, 16 + 120, 200 + 24, 75, 25);
    control(window, L"STATIC", L"", SS_LEFT | SS_NOPREFIX, 0, 16 + 16, 200 + 64, 297, 137);

    ShowWindow(window, SW_SHOWNORMAL);
    SetFocus(kind);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (IsDialogMessageW(window, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    DeleteObject(font);
    return static_cast<int>(message.wParam);
}
