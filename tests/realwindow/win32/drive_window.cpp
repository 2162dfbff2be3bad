// Drives a running program's window from outside, as a user at the keyboard
// does: finds Form1, sends key strokes through the system's input queue
// (SendInput), and reads the controls' texts back with WM_GETTEXT. It
// listens as a screen reader does, through an out-of-context WinEvent hook:
// the focus moving, and the result label telling of its new sentence.
//   drive_window.exe session poli|tipus   records a circle and a square, lists each
//   drive_window.exe close                closes the window with Alt+F4
//   drive_window.exe end                  ends whatever program shows a form
// Exits with 0 when every text read back is the expected one.

#include "framework/forms/win32/Win32Text.h"
#include "tests/support/win32/WindowProbes.h"

#include <windows.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using forms::backend::fromWide;

int failures = 0;

// The events of the program under test, as they came; an out-of-context
// hook hears them while this thread takes its messages.
struct WinEvent {
    DWORD event;
    HWND window;
};
std::vector<WinEvent> heard;

void CALLBACK hear(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD)
{
    if (object == OBJID_CLIENT && child == CHILDID_SELF)
        heard.push_back({event, window});
}

// Waits, taking this thread's messages meanwhile.
void pause(int milliseconds)
{
    const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(milliseconds);
    for (;;) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
        const ULONGLONG now = GetTickCount64();
        if (now >= end)
            return;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now), QS_ALLINPUT);
    }
}

bool waitFor(const std::function<bool()>& condition, int milliseconds = 10000)
{
    for (int waited = 0; waited < milliseconds; waited += 20) {
        if (condition())
            return true;
        pause(20);
    }
    return condition();
}

int heardOf(DWORD event, HWND window)
{
    int count = 0;
    for (const WinEvent& e : heard)
        count += e.event == event && e.window == window;
    return count;
}

// The screen reader's cue to read the result: once, from the label.
void expectAnnounced(HWND label, const char* what)
{
    waitFor([&] { return heardOf(EVENT_OBJECT_LIVEREGIONCHANGED, label) > 0; }, 5000);
    pause(300); // a second one would be here by now
    const int count = heardOf(EVENT_OBJECT_LIVEREGIONCHANGED, label);
    heard.clear();
    if (count == 1)
        return;
    ++failures;
    std::printf("%s: the result label raised EVENT_OBJECT_LIVEREGIONCHANGED %d times, not once\n", what, count);
}

void expectNotAnnounced(HWND label, const char* what)
{
    pause(300);
    const int count = heardOf(EVENT_OBJECT_LIVEREGIONCHANGED, label);
    heard.clear();
    if (count == 0)
        return;
    ++failures;
    std::printf("%s: the result label raised EVENT_OBJECT_LIVEREGIONCHANGED\n", what);
}

// The form's controls in the window's order.
std::vector<HWND> childrenOf(HWND form)
{
    std::vector<HWND> children;
    for (HWND child = GetWindow(form, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    return children;
}

HWND nthOfClass(HWND form, const wchar_t* windowClass, int n)
{
    for (HWND child : childrenOf(form))
        if (classOf(child) == windowClass && n-- == 0)
            return child;
    return nullptr;
}

// A push button, not the group box, which is a button too.
HWND nthPushButton(HWND form, int n)
{
    for (HWND child : childrenOf(form))
        if (classOf(child) == L"Button" && (GetWindowLongPtrW(child, GWL_STYLE) & BS_TYPEMASK) <= BS_DEFPUSHBUTTON &&
            n-- == 0)
            return child;
    return nullptr;
}

// The result sentence: the last label in the window's order.
HWND resultLabel(HWND form)
{
    HWND last = nullptr;
    for (HWND child : childrenOf(form))
        if (classOf(child) == L"Static")
            last = child;
    return last;
}

void press(WORD key, bool down)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    SendInput(1, &input, sizeof input);
}

void stroke(WORD key, WORD modifier = 0)
{
    if (modifier)
        press(modifier, true);
    press(key, true);
    press(key, false);
    if (modifier)
        press(modifier, false);
    pause(60);
}

void typeText(const std::wstring& text)
{
    for (const wchar_t c : text) {
        INPUT input[2] = {};
        for (INPUT& i : input) {
            i.type = INPUT_KEYBOARD;
            i.ki.wScan = c;
            i.ki.dwFlags = KEYEVENTF_UNICODE;
        }
        input[1].ki.dwFlags |= KEYEVENTF_KEYUP;
        SendInput(2, input, sizeof input[0]);
        pause(40);
    }
}

void expectText(HWND window, const std::wstring& expected, const char* what)
{
    if (waitFor([&] { return textOf(window) == expected; }, 5000))
        return;
    ++failures;
    std::printf("%s: \"%s\", not \"%s\"\n", what, fromWide(textOf(window)).c_str(), fromWide(expected).c_str());
}

HWND focusOf(HWND form)
{
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(form, nullptr), &info);
    return info.hwndFocus;
}

void expectFocusIn(HWND form, HWND control, const char* what)
{
    if (waitFor(
            [&] {
                const HWND f = focusOf(form);
                return f == control || IsChild(control, f);
            },
            5000))
        return;
    ++failures;
    std::printf("the focus is not on %s\n", what);
}

// The user's decimal separator, which the program under test reads too.
std::wstring decimalSeparator()
{
    wchar_t separator[8] = {};
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8) <= 1)
        return L".";
    return separator;
}

HWND findForm()
{
    HWND form = nullptr;
    waitFor([&] { return (form = FindWindowW(L"AlakzatForm", L"Form1")) && IsWindowVisible(form); }, 30000);
    return form;
}

int session(bool poli)
{
    const HWND form = findForm();
    if (!form) {
        std::printf("no window Form1\n");
        return 1;
    }
    if (FindWindowExW(nullptr, form, L"AlakzatForm", nullptr)) {
        std::printf("more than one program shows a form\n");
        return 1;
    }
    SetForegroundWindow(form);
    const HWND kind = nthOfClass(form, L"ComboBox", 0);
    const HWND recordSlot = nthOfClass(form, L"ComboBox", 1);
    const HWND listSlot = nthOfClass(form, L"ComboBox", 2);
    const HWND edit1 = nthOfClass(form, L"Edit", 0);
    const HWND edit2 = nthOfClass(form, L"Edit", 1);
    const HWND record = nthPushButton(form, 0);
    const HWND list = nthPushButton(form, 1);
    const HWND result = resultLabel(form);
    if (!kind || !recordSlot || !listSlot || !edit1 || !edit2 || !record || !list || !result) {
        std::printf("Form1 lacks a control\n");
        return 1;
    }
    expectText(record, L"\u00DAj felv\u00E9tele", "Button1");
    expectText(list, L"List\u00E1z\u00E1s", "Button2");
    expectFocusIn(form, kind, "the kind selector at start");

    // Every process's events: Wine passes none to a hook given the
    // program's process id. Those of this one are left out.
    const HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_LIVEREGIONCHANGED, nullptr, hear, 0, 0,
                                               WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
    if (!hook) {
        std::printf("no WinEvent hook\n");
        return 1;
    }

    // A circle of radius 5 into slot 1, listed.
    stroke(VK_UP);
    expectText(kind, L"K\u00F6r", "ComboBox1 after Up");
    waitFor([&] { return !IsWindowVisible(edit2); }, 5000);
    stroke(VK_TAB);
    // The hook hears what a screen reader would: the focus moving.
    if (!waitFor([&] { return heardOf(EVENT_OBJECT_FOCUS, edit1) > 0; }, 5000)) {
        ++failures;
        std::printf("no EVENT_OBJECT_FOCUS from Edit1 after Tab\n");
    }
    typeText(L"5");
    expectText(edit1, L"5", "Edit1");
    stroke(VK_TAB);
    expectFocusIn(form, record, "Új felvétele, the second field hidden");
    heard.clear();
    stroke(VK_SPACE);
    expectNotAnnounced(result, "recording, the result unchanged");
    stroke(VK_TAB);
    stroke(VK_TAB);
    stroke(VK_TAB);
    expectFocusIn(form, list, "Listázás");
    heard.clear();
    stroke(VK_SPACE);
    expectAnnounced(result, "the circle listed");
    const std::wstring end = poli ? L"." : L"";
    const std::wstring comma = decimalSeparator();
    expectText(result,
               L"A kiv\u00E1lasztott elem t\u00EDpusa TCircle. Ker\u00FClete: 31" + comma +
                   L"4159265358979 Ter\u00FClete: 78" + comma + L"5" + end,
               "the circle listed");

    // A 3 by 4 square into slot 2, listed; Enter presses a button too.
    stroke(VK_TAB);
    expectFocusIn(form, kind, "the kind selector, Tab wrapping round");
    stroke(VK_DOWN);
    expectText(kind, L"N\u00E9gyzet", "ComboBox1 after Down");
    stroke(VK_TAB);
    typeText(L"3");
    stroke(VK_TAB);
    typeText(L"4");
    expectText(edit1, L"3", "Edit1");
    expectText(edit2, L"4", "Edit2");
    stroke(VK_TAB);
    stroke(VK_TAB);
    typeText(L"2");
    expectText(recordSlot, L"2", "ComboBox2");
    stroke(VK_TAB, VK_SHIFT);
    expectFocusIn(form, record, "Új felvétele, after Shift+Tab");
    stroke(VK_RETURN);
    stroke(VK_TAB);
    stroke(VK_TAB);
    typeText(L"2");
    expectText(listSlot, L"2", "ComboBox3");
    stroke(VK_TAB);
    heard.clear();
    stroke(VK_RETURN);
    expectText(result, L"A kiv\u00E1lasztott elem t\u00EDpusa TSquare. Ker\u00FClete: 14 Ter\u00FClete: 12" + end,
               "the square listed");
    expectAnnounced(result, "the square listed");
    UnhookWinEvent(hook);
    return failures == 0 ? 0 : 1;
}

int closeForm()
{
    const HWND form = findForm();
    if (!form)
        return 1;
    SetForegroundWindow(form);
    waitFor([&] { return GetForegroundWindow() == form; }, 3000);
    stroke(VK_F4, VK_MENU);
    if (!waitFor([&] { return !IsWindowVisible(form); }, 5000)) {
        std::printf("Alt+F4 left the window open\n");
        return 1;
    }
    return 0;
}

// Ends the program behind every Form1 on the desktop: what a test leaves
// running when it fails half-way.
int endPrograms()
{
    for (HWND form = FindWindowW(L"AlakzatForm", nullptr); form; form = FindWindowW(L"AlakzatForm", nullptr)) {
        DWORD id = 0;
        GetWindowThreadProcessId(form, &id);
        const HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id);
        if (!process)
            return 1;
        TerminateProcess(process, 1);
        WaitForSingleObject(process, 5000);
        CloseHandle(process);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "session" && argc > 2)
        return session(std::string(argv[2]) == "poli");
    if (command == "close")
        return closeForm();
    if (command == "end")
        return endPrograms();
    std::printf("usage: drive_window session poli|tipus | close | end\n");
    return 2;
}
