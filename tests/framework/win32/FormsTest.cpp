// The forms library's window on Win32: every way a Windows user changes a
// combo box (the arrows on the closed box, the wheel, the open list, which
// changes nothing until an item is taken), what Return and Tab do to a typed
// text, labels that show & as text.

#include "framework/forms/win32/Win32Windows.h"
#include "tests/framework/TestForm.h"

#include <windows.h>

namespace {

HWND kindBox(const TestForm& form) { return windowOf(*form.Kind); }

HWND kindField(const TestForm& form)
{
    COMBOBOXINFO parts{};
    parts.cbSize = sizeof parts;
    GetComboBoxInfo(kindBox(form), &parts);
    return parts.hwndItem;
}

// A key as the keyboard sends it to the window with the focus: Return
// carries its character too, as TranslateMessage makes it.
void key(HWND window, UINT virtualKey)
{
    SendMessageW(window, WM_KEYDOWN, virtualKey, 1);
    if (virtualKey == VK_RETURN)
        SendMessageW(window, WM_CHAR, L'\r', 1);
    SendMessageW(window, WM_KEYUP, virtualKey, 1 | (LPARAM(3) << 30));
}

TEST_F(FormsTest, OnChangeRunsForEveryWayTheUserChangesTheComboBox)
{
    pick(form->Kind, "Ötszög");
    SetFocus(kindField(*form));
    key(kindField(*form), VK_UP);
    SendMessageW(kindBox(*form), WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);
    EXPECT_EQ(form->changes, (std::vector<int>{2, 1, 2})) << "pick, key, wheel";
    EXPECT_EQ(form->Kind->Text, "Ötszög");

    // In the open list the arrows only move the highlight; Enter takes it.
    form->changes.clear();
    SendMessageW(kindBox(*form), CB_SHOWDROPDOWN, TRUE, 0);
    key(kindField(*form), VK_UP);
    key(kindField(*form), VK_UP);
    EXPECT_TRUE(form->changes.empty()) << "moving in the open list";
    key(kindField(*form), VK_RETURN);
    EXPECT_FALSE(SendMessageW(kindBox(*form), CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(form->changes, std::vector<int>{0});
    EXPECT_EQ(form->Kind->Text, "Kör");

    // Typing changes the text at every key.
    form->changes.clear();
    type(form->Kind, "Ötszög");
    EXPECT_EQ(form->changes, (std::vector<int>{-1, -1, -1, -1, -1, 2}));
    form->changes.clear();
    SendMessageW(kindField(*form), WM_CHAR, VK_BACK, 1);
    EXPECT_EQ(form->changes, std::vector<int>{-1});
}

TEST_F(FormsTest, ReturnAndTabLeaveTheTypedTextAndTheItems)
{
    type(form->Kind, "Négyzet ");
    key(kindField(*form), VK_RETURN);
    MSG tab{kindField(*form), WM_KEYDOWN, VK_TAB, 1, 0, {}};
    IsDialogMessageW(windowOf(*form), &tab);
    EXPECT_EQ(form->Kind->Items.get(), (std::vector<std::string>{"Kör", "Négyzet", "Ötszög"}));
    EXPECT_EQ(form->Kind->Text, "Négyzet ") << "the typed text stays as typed";
    EXPECT_EQ(form->Kind->ItemIndex, -1);
}

TEST_F(FormsTest, LabelsShowTextAsText)
{
    form->Caption->Caption = "A & B";
    EXPECT_TRUE(GetWindowLongPtrW(windowOf(*form->Caption), GWL_STYLE) & SS_NOPREFIX) << "& is no mnemonic";
}

} // namespace
