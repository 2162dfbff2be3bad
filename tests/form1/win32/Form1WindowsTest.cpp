// Form1 as the system's own controls: their classes and styles, where they
// are at 96 and at 192 DPI, the window order that screen readers and Tab
// follow and the names it gives, the keyboard through the dialog manager,
// and a real message box.

#include "framework/forms/win32/Win32Text.h"
#include "framework/forms/win32/Win32Windows.h"
#include "tests/support/Form1Fixture.h"
#include "tests/support/Form1Layout.h"
#include "tests/support/win32/WindowProbes.h"

#include <windows.h>
#include <initguid.h>
#include <oleacc.h>

#include <map>

namespace {

using forms::backend::toWide;

const char* const controlNames[] = {"Label1",    "Label2",    "Label3", "ComboBox1", "Edit1",     "Edit2",  "Button1",
                                    "ComboBox2", "GroupBox1", "Label4", "Label5",    "ComboBox3", "Button2"};

HWND form() { return windowOf(*Form1); }
HWND windowNamed(const std::string& name) { return windowOf(*Form1->FindComponent<TControl>(name)); }

std::string nameOf(HWND window)
{
    for (const char* name : controlNames)
        if (windowNamed(name) == window)
            return name;
    return "?";
}

// Where a control is in the form's client area.
RECT placeOf(HWND window)
{
    RECT area{};
    GetWindowRect(window, &area);
    MapWindowPoints(nullptr, form(), reinterpret_cast<POINT*>(&area), 2);
    return area;
}

void expectPlacesAt(UINT dpi)
{
    // The controls are all the form's own children, a group's moved by the
    // group's place.
    for (const auto& place : Form1Layout::fixedSize) {
        const auto p = Form1Layout::inClientArea(place);
        const RECT area = placeOf(windowNamed(p.name));
        const auto at = [dpi](int pixels) { return MulDiv(pixels, static_cast<int>(dpi), 96); };
        EXPECT_EQ(area.left, at(p.left)) << p.name << " at " << dpi;
        EXPECT_EQ(area.top, at(p.top)) << p.name << " at " << dpi;
        EXPECT_EQ(area.right - area.left, at(p.width)) << p.name << " at " << dpi;
        EXPECT_EQ(area.bottom - area.top, at(p.height)) << p.name << " at " << dpi;
    }
    RECT client{};
    GetClientRect(form(), &client);
    EXPECT_EQ(client.right, MulDiv(447, static_cast<int>(dpi), 96)) << "client width at " << dpi;
    EXPECT_EQ(client.bottom, MulDiv(453, static_cast<int>(dpi), 96)) << "client height at " << dpi;

    // Labels take their caption's size in the window's font, and the
    // longest ends before the field it names.
    for (const auto& place : Form1Layout::sizedToText) {
        const char* name = place.name;
        const HWND label = windowNamed(name);
        const SIZE text = captionExtentOf(label);
        const RECT area = placeOf(label);
        EXPECT_GE(area.right - area.left, text.cx) << name << " is clipped at " << dpi;
        EXPECT_GE(area.bottom - area.top, text.cy) << name << " is clipped at " << dpi;
    }
    EXPECT_LT(placeOf(windowNamed("Label1")).right, placeOf(windowNamed("Edit1")).left);
}

LOGFONTW fontOf(HWND window)
{
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)), sizeof font, &font);
    return font;
}

int fontHeightOf(HWND window) { return fontOf(window).lfHeight; }

void changeDpi(UINT dpi)
{
    RECT suggested{};
    GetWindowRect(form(), &suggested);
    SendMessageW(form(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
}

// A key through the dialog manager, as the event loop hands it over.
void keyToTheForm(UINT virtualKey)
{
    for (UINT message : {WM_KEYDOWN, WM_KEYUP}) {
        MSG key{GetFocus(), message, virtualKey, 1, 0, {}};
        ASSERT_TRUE(IsDialogMessageW(form(), &key));
    }
}

void holdShift(bool down)
{
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_SHIFT] = down ? 0x80 : 0;
    SetKeyboardState(keys);
}

// The control that has the focus: a combo box for its own field too.
std::string focused()
{
    const HWND focus = GetFocus();
    for (const char* name : controlNames)
        if (windowNamed(name) == focus || IsChild(windowNamed(name), focus))
            return name;
    return "?";
}

} // namespace

TEST_F(Form1Test, IsMadeOfTheSystemsControls)
{
    const struct {
        const char* name;
        const wchar_t* windowClass;
        LONG_PTR style;
        LONG_PTR mask;
    } expected[] = {
        {"Label1", L"Static", SS_NOPREFIX | SS_LEFTNOWORDWRAP, SS_NOPREFIX | SS_TYPEMASK},
        {"Label5", L"Static", SS_NOPREFIX | SS_LEFT, SS_NOPREFIX | SS_TYPEMASK},
        {"Edit1", L"Edit", ES_AUTOHSCROLL | WS_TABSTOP, ES_AUTOHSCROLL | ES_MULTILINE | WS_TABSTOP},
        {"ComboBox1", L"ComboBox", CBS_DROPDOWN | WS_TABSTOP, 0x3 | WS_TABSTOP},
        {"Button1", L"Button", BS_PUSHBUTTON | WS_TABSTOP, BS_TYPEMASK | WS_TABSTOP},
        {"GroupBox1", L"Button", BS_GROUPBOX, BS_TYPEMASK | WS_TABSTOP},
    };
    for (const auto& e : expected) {
        const HWND window = windowNamed(e.name);
        EXPECT_EQ(classOf(window), e.windowClass) << e.name;
        EXPECT_EQ(GetWindowLongPtrW(window, GWL_STYLE) & e.mask, e.style) << e.name;
        EXPECT_EQ(GetParent(window), form()) << e.name << ": the form's own child, in a group or not";
    }
    EXPECT_EQ(SendMessageW(windowNamed("Edit1"), EM_GETLIMITTEXT, 0, 0), fieldCapacity);

    // The Hungarian letters exactly, as UTF-16.
    wchar_t caption[64] = {};
    GetWindowTextW(windowNamed("Button1"), caption, 64);
    EXPECT_STREQ(caption, L"\u00DAj felv\u00E9tele");
    GetWindowTextW(windowNamed("GroupBox1"), caption, 64);
    EXPECT_STREQ(caption, L"Megtekint\u00E9s:");
}

TEST_F(Form1Test, PlacesControlsAsDefinedAndScalesThemWithTheDpi)
{
    ASSERT_EQ(GetDpiForWindow(form()), 96u) << "the test prefix runs at 96 DPI";
    expectPlacesAt(96);
    const int fontHeightAt96 = fontHeightOf(windowNamed("Edit1"));
    EXPECT_EQ(fontHeightAt96, -11);
    EXPECT_EQ(fontOf(windowNamed("Edit1")).lfQuality, DEFAULT_QUALITY) << "smoothed as the user chose, not forced";

    // Asked before a move to a monitor at 192 DPI, the window wants the
    // definition's client area at that DPI in the frame the system draws there.
    SIZE asked{};
    ASSERT_TRUE(SendMessageW(form(), WM_GETDPISCALEDSIZE, 192, reinterpret_cast<LPARAM>(&asked)));
    RECT frame{};
    AdjustWindowRectExForDpi(&frame, static_cast<DWORD>(GetWindowLongPtrW(form(), GWL_STYLE)), FALSE,
                             static_cast<DWORD>(GetWindowLongPtrW(form(), GWL_EXSTYLE)), 192);
    EXPECT_EQ(asked.cx - (frame.right - frame.left), 2 * 447) << "the client width it asks for at 192 DPI";
    EXPECT_EQ(asked.cy - (frame.bottom - frame.top), 2 * 453) << "the client height it asks for at 192 DPI";

    changeDpi(192);
    expectPlacesAt(192);
    EXPECT_EQ(fontHeightOf(windowNamed("Edit1")), -22) << "the font scales with the rest";
    EXPECT_EQ(fontHeightOf(windowNamed("Label5")), -22);
    changeDpi(96);
    expectPlacesAt(96);
}

namespace {

// Every change of a window's place, size or order on this thread.
std::vector<std::pair<HWND, UINT>> placements;

LRESULT CALLBACK watchPlacements(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && message->message == WM_WINDOWPOSCHANGING)
        placements.emplace_back(message->hwnd, reinterpret_cast<const WINDOWPOS*>(message->lParam)->flags);
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

} // namespace

// Made where they stand, in their order, the controls are never moved or
// restacked at start-up; a combo box's height alone is set again, as the
// system sizes its field after the font.
TEST(Form1StartUp, MakesEachControlAtItsPlaceAndInItsOrder)
{
    placements.clear();
    const HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, watchPlacements, nullptr, GetCurrentThreadId());
    ASSERT_TRUE(hook);
    Application->CreateForm(Form1);
    UnhookWindowsHookEx(hook);
    for (const auto& [window, flags] : placements) {
        if (GetParent(window) != form())
            continue;
        const std::string name = nameOf(window);
        EXPECT_TRUE(flags & SWP_NOMOVE) << name << " moved";
        EXPECT_TRUE(flags & SWP_NOZORDER) << name << " restacked";
        EXPECT_TRUE((flags & SWP_NOSIZE) || classOf(window) == L"ComboBox") << name << " resized";
    }
    delete Form1;
    Form1 = nullptr;
}

TEST_F(Form1Test, EachLabelComesRightBeforeTheControlItNames)
{
    std::vector<std::string> order;
    for (HWND w = GetWindow(form(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
        order.push_back(nameOf(w));
    EXPECT_EQ(order, (std::vector<std::string>{"ComboBox1", "Label1", "Edit1", "Label2", "Edit2", "Button1", "Label3",
                                               "ComboBox2", "Label4", "ComboBox3", "Button2", "Label5", "GroupBox1"}));
}

TEST_F(Form1Test, TabWalksTheDefinitionsOrderAndSkipsHiddenFields)
{
    const auto chain = [] {
        std::vector<std::string> names;
        HWND w = windowNamed("ComboBox1");
        do {
            names.push_back(nameOf(w));
            w = GetNextDlgTabItem(form(), w, FALSE);
        } while (w && w != windowNamed("ComboBox1") && names.size() < 20);
        return names;
    };
    EXPECT_EQ(chain(),
              (std::vector<std::string>{"ComboBox1", "Edit1", "Edit2", "Button1", "ComboBox2", "ComboBox3", "Button2"}));
    pick(Form1->ComboBox1, "Kör");
    EXPECT_EQ(chain(), (std::vector<std::string>{"ComboBox1", "Edit1", "Button1", "ComboBox2", "ComboBox3", "Button2"}));
}

TEST_F(Form1Test, KeyboardWalksAndPressesThroughTheDialogManager)
{
    EXPECT_EQ(focused(), "ComboBox1") << "the focus at start";
    keyToTheForm(VK_TAB);
    EXPECT_EQ(focused(), "Edit1");
    keyToTheForm(VK_TAB);
    keyToTheForm(VK_TAB);
    EXPECT_EQ(focused(), "Button1");
    holdShift(true);
    keyToTheForm(VK_TAB);
    holdShift(false);
    EXPECT_EQ(focused(), "Edit2");

    // Enter and Space press the focused button; Escape does nothing here.
    SetFocus(windowNamed("Button1"));
    keyToTheForm(VK_RETURN);
    EXPECT_EQ(messages.takeTexts(), std::vector<std::string>{prompt}) << "Enter";
    keyToTheForm(VK_SPACE);
    EXPECT_EQ(messages.takeTexts(), std::vector<std::string>{prompt}) << "Space";
    keyToTheForm(VK_ESCAPE);
    EXPECT_TRUE(messages.takeTexts().empty());
    EXPECT_TRUE(IsWindowVisible(form()));
    EXPECT_EQ(focused(), "Button1");
}

namespace {

// What a real message box showed, read while it is open, and then closed
// with Enter or Escape as a user closes it.
struct SeenBox {
    std::wstring caption;
    std::wstring text;
    bool hasIcon = false;
    HWND owner = nullptr;
};
SeenBox seen;
WPARAM closingKey = VK_RETURN;

void CALLBACK readAndCloseTheBox(HWND, UINT, UINT_PTR timer, DWORD)
{
    const HWND box = openMessageBox();
    if (!box)
        return;
    KillTimer(nullptr, timer);
    wchar_t text[256] = {};
    GetWindowTextW(box, text, 256);
    seen.caption = text;
    GetDlgItemTextW(box, 0xFFFF, text, 256);
    seen.text = text;
    EnumChildWindows(
        box,
        [](HWND child, LPARAM hasIcon) -> BOOL {
            if ((GetWindowLongPtrW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON && IsWindowVisible(child) &&
                SendMessageW(child, STM_GETICON, 0, 0))
                *reinterpret_cast<bool*>(hasIcon) = true;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&seen.hasIcon));
    seen.owner = GetWindow(box, GW_OWNER);
    PostMessageW(GetFocus(), WM_KEYDOWN, closingKey, 1);
}

// A real box of the program, shown while the test's recorder steps aside,
// closed with the key given.
SeenBox showRealBoxAfter(const std::function<void()>& action, WPARAM closeWith)
{
    seen = {};
    closingKey = closeWith;
    const MessageBoxPresenter recorder = setMessageBoxPresenter({});
    SetTimer(nullptr, 0, 50, readAndCloseTheBox);
    action();
    setMessageBoxPresenter(recorder);
    return seen;
}

} // namespace

TEST_F(Form1Test, MessageBoxIsTheSystemsOwnedByTheFormAndGivesTheFocusBack)
{
    SetFocus(windowNamed("Button1"));
    const SeenBox prompted = showRealBoxAfter([] { keyToTheForm(VK_RETURN); }, VK_RETURN);
    EXPECT_EQ(prompted.caption, toWide(Application->Title));
    EXPECT_EQ(prompted.text, toWide(prompt));
    EXPECT_FALSE(prompted.hasIcon);
    EXPECT_EQ(prompted.owner, form());
    EXPECT_EQ(focused(), "Button1") << "the focus is back where it was";

    type(Form1->ComboBox3, "q");
    SetFocus(windowNamed("Button2"));
    const SeenBox report = showRealBoxAfter([] { keyToTheForm(VK_SPACE); }, VK_ESCAPE);
    EXPECT_EQ(report.text, toWide(notAnInteger("q")));
    EXPECT_TRUE(report.hasIcon) << "the standard error report has the error icon";
    EXPECT_EQ(focused(), "Button2");
}

namespace {

// What the system's accessibility layer calls a control, as a screen reader
// asks it; empty where it gives no name.
std::wstring accessibleNameOf(HWND window)
{
    IAccessible* accessible = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                          reinterpret_cast<void**>(&accessible))))
        return {};
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    std::wstring result;
    if (SUCCEEDED(accessible->get_accName(self, &name)) && name)
        result = name;
    SysFreeString(name);
    accessible->Release();
    return result;
}

} // namespace

// Whether the system's annotation of accessible names works here; Wine's
// is a stub.
bool annotationWorks()
{
    // COM of this thread's own: the window starts it only when asked.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    bool works = false;
    IAccPropServices* services = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                                   reinterpret_cast<void**>(&services)))) {
        const HWND probe = CreateWindowExW(0, L"Static", L"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
        works = SUCCEEDED(
            services->SetHwndPropStr(probe, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, PROPID_ACC_NAME, L"probe"));
        DestroyWindow(probe);
        services->Release();
    }
    if (SUCCEEDED(com))
        CoUninitialize();
    return works;
}

TEST_F(Form1Test, ScreenReadersNameFieldsByTheLabelsBeforeThem)
{
    EXPECT_EQ(accessibleNameOf(windowNamed("Edit1")), L"Az a oldal hossza:");
    EXPECT_EQ(accessibleNameOf(windowNamed("Edit2")), L"A b oldal hossza:");
    EXPECT_EQ(accessibleNameOf(windowNamed("Button1")), L"\u00DAj felv\u00E9tele");
    pick(Form1->ComboBox1, "K\u00F6r");
    EXPECT_EQ(accessibleNameOf(windowNamed("Edit1")), L"Sug\u00E1r :") << "the label's new caption";
}

TEST_F(Form1Test, KindSelectorIsNamedThroughTheSystemsAnnotation)
{
    if (!annotationWorks())
        GTEST_SKIP() << "the system's annotation of accessible names is a stub here";
    EXPECT_EQ(accessibleNameOf(windowNamed("ComboBox1")), L"Alakzat fajt\u00E1ja");
}
