// The user's verbs as the messages that the keyboard and the mouse produce,
// sent to the real controls: characters as WM_CHAR, Ctrl+V as its
// character, clicks as button-down and button-up at the control's centre.

#include "tests/support/UserActions.h"

#include "framework/forms/win32/Win32Text.h"
#include "framework/forms/win32/Win32Windows.h"

#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstring>

namespace {

using forms::backend::toWide;

constexpr wchar_t ctrlV = 0x16;

// A key as the keyboard sends it: down, then up.
void key(HWND window, UINT virtualKey)
{
    const LPARAM scan = static_cast<LPARAM>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC)) << 16;
    SendMessageW(window, WM_KEYDOWN, virtualKey, scan | 1);
    SendMessageW(window, WM_KEYUP, virtualKey, scan | 1 | (LPARAM(3) << 30));
}

HWND fieldOf(TComboBox* box)
{
    COMBOBOXINFO parts{};
    parts.cbSize = sizeof parts;
    GetComboBoxInfo(windowOf(*box), &parts);
    return parts.hwndItem;
}

void selectAll(HWND field) { SendMessageW(field, EM_SETSEL, 0, -1); }

void retype(HWND field, const std::string& text)
{
    ASSERT_NE(field, nullptr);
    SetFocus(field);
    selectAll(field);
    if (text.empty()) {
        key(field, VK_DELETE);
        return;
    }
    // One message per UTF-16 unit, as the keyboard delivers a character
    // beyond U+FFFF. A control character is no text a keyboard types: its
    // keys are commands (Ctrl+V pastes), so it is left out.
    for (const wchar_t unit : toWide(text))
        if (unit >= 0x20 && unit != 0x7F)
            SendMessageW(field, WM_CHAR, unit, 1);
}

void putOnClipboard(HWND owner, const std::string& text)
{
    const std::wstring wide = toWide(text);
    ASSERT_TRUE(OpenClipboard(owner));
    EmptyClipboard();
    const std::size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
    HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, bytes);
    ASSERT_NE(data, nullptr);
    std::memcpy(GlobalLock(data), wide.c_str(), bytes);
    GlobalUnlock(data);
    if (!SetClipboardData(CF_UNICODETEXT, data))
        GlobalFree(data);
    CloseClipboard();
}

void pasteInto(HWND field, const std::string& text, PasteAt where)
{
    ASSERT_NE(field, nullptr);
    putOnClipboard(field, text);
    SetFocus(field);
    if (where == PasteAt::Replacing)
        selectAll(field);
    else
        key(field, VK_END);
    SendMessageW(field, WM_CHAR, ctrlV, 1);
}

LPARAM centreOf(const RECT& area) { return MAKELPARAM((area.left + area.right) / 2, (area.top + area.bottom) / 2); }

void click(HWND window, LPARAM at)
{
    SendMessageW(window, WM_MOUSEMOVE, 0, at);
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(window, WM_LBUTTONUP, 0, at);
}

} // namespace

void pick(TComboBox* control, const std::string& item)
{
    const HWND box = windowOf(*control);
    const std::wstring wanted = toWide(item);
    int index = -1;
    const auto count = static_cast<int>(SendMessageW(box, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count && index < 0; ++i) {
        std::wstring text(static_cast<std::size_t>(SendMessageW(box, CB_GETLBTEXTLEN, i, 0)) + 1, L'\0');
        SendMessageW(box, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.data()));
        if (text.c_str() == wanted)
            index = i;
    }
    ASSERT_GE(index, 0) << "no item " << item;

    SetFocus(box);
    // What F4, Alt+Down or a click on the arrow does.
    SendMessageW(box, CB_SHOWDROPDOWN, TRUE, 0);
    COMBOBOXINFO parts{};
    parts.cbSize = sizeof parts;
    ASSERT_TRUE(GetComboBoxInfo(box, &parts));
    ASSERT_TRUE(IsWindowVisible(parts.hwndList)) << "the drop-down did not open";
    RECT itemArea{};
    SendMessageW(parts.hwndList, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&itemArea));
    click(parts.hwndList, centreOf(itemArea));
    ASSERT_FALSE(SendMessageW(box, CB_GETDROPPEDSTATE, 0, 0)) << "the drop-down stayed open";
}

void type(TEdit* field, const std::string& text) { retype(windowOf(*field), text); }

void type(TComboBox* box, const std::string& text) { retype(fieldOf(box), text); }

void paste(TEdit* field, const std::string& text, PasteAt where) { pasteInto(windowOf(*field), text, where); }

void paste(TComboBox* box, const std::string& text, PasteAt where) { pasteInto(fieldOf(box), text, where); }

void press(TButton* button)
{
    const HWND window = windowOf(*button);
    RECT area{};
    GetClientRect(window, &area);
    click(window, centreOf(area));
}
