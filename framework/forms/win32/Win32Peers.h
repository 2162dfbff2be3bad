#pragma once

// How the Win32 backend's peers reach each other: the window
// (Win32Window.cpp) and the controls (Win32Controls.cpp), and their window
// handles for the backend and its tests (Win32Windows.h).

#include "framework/forms/backend/Peers.h"

#include <windows.h>

#include <string>
#include <vector>

namespace forms::backend::win32 {

class WindowHandleHolder {
public:
    virtual ~WindowHandleHolder() = default;
    // Null once the window is gone.
    virtual HWND handle() const = 0;
};

class Win32Window;
class Win32Control;

// What controls are put into: the window or a group box. A group's controls
// are child windows of the form placed at the group's offset, not of the
// group box, which would keep their notifications to itself.
class Win32Container {
public:
    virtual ~Win32Container() = default;
    virtual Win32Window& window() = 0;
    // The group box that holds the controls; null for the window itself.
    virtual Win32Control* group() = 0;
};

// What every control's peer shares: its child window of the form, its place
// in the definition's pixels, and the form's font. The window is made once
// the form's controls are all there (Win32Window::finishControls), at its
// place and with its text, in the window's order: until then the peer keeps
// what it is told.
class Win32Control : public WindowHandleHolder {
public:
    Win32Control(Win32Container& parent, const wchar_t* className, DWORD style, DWORD exStyle);
    ~Win32Control() override;
    Win32Control(const Win32Control&) = delete;
    Win32Control& operator=(const Win32Control&) = delete;

    HWND handle() const override { return handle_; }
    Win32Control* group() const { return group_; }
    const Bounds& bounds() const { return bounds_; }
    // The control a label names for screen readers; null for the others.
    virtual Win32Control* namedControl() const { return nullptr; }
    virtual bool isPushButton() const { return false; }
    virtual bool isGroup() const { return false; }

    // Makes the window, at the bottom of the form's order; once.
    void create();
    // Moves the window to its place at the form's DPI.
    virtual void layout();
    // A notification of the control through WM_COMMAND.
    virtual void command(WORD /*notification*/) {}
    // The form's font changed (a new DPI); the window has it already.
    virtual void fontChanged() {}
    // The window went with its form, and its form's peer with it.
    void forget()
    {
        handle_ = nullptr;
        window_ = nullptr;
    }

protected:
    // The place in the form's client area, in pixels at the form's DPI.
    RECT placement() const;
    // Where the window goes: its place, fitted as the control fits itself.
    virtual RECT windowPlace() const { return placement(); }
    // What the window needs, once made, beyond its place, text and font.
    virtual void created() {}
    void moveTo(const RECT& place) const;
    void showWindow(bool visible);
    // What screen readers call the control (Win32Accessibility.cpp).
    void nameForScreenReaders(const std::wstring& name);
    void setWindowText(const std::wstring& text);
    HFONT font() const;

    Win32Window* window_;
    Win32Control* group_;
    HWND handle_ = nullptr;
    Bounds bounds_{};
    bool silenced_ = false;
    const wchar_t* className_;
    DWORD style_;
    DWORD exStyle_;
    int id_;
    std::wstring text_;
    bool visible_ = true;
    std::wstring accessibleName_;
};

// A form: a top-level window of the form window class, which holds its
// controls' windows and answers the messages they send it.
class Win32Window final : public WindowPeer, public Win32Container, public WindowHandleHolder {
public:
    Win32Window();
    ~Win32Window() override;
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    void setName(const std::string& /*name*/) override {}
    void setCaption(const std::string& caption) override;
    void setBounds(const Bounds& bounds) override
    {
        bounds_ = bounds;
        place();
    }
    void setFont(const FontDefinition& font) override
    {
        fontDefinition_ = font;
        makeFont();
    }
    // The icon comes from the program's resources, drawn for each size.
    void setIcon(const IconDefinition& /*icon*/) override
    {
        wantsIcon_ = true;
        loadIcons();
    }
    void setTabOrder(const std::vector<ControlPeer*>& order) override;
    void finishControls() override;
    void show(ControlPeer* firstFocus) override;
    void close() override
    {
        if (handle_)
            SendMessageW(handle_, WM_CLOSE, 0, 0);
    }

    Win32Window& window() override { return *this; }
    Win32Control* group() override { return nullptr; }
    HWND handle() const override { return handle_; }

    void add(Win32Control* control) { controls_.push_back(control); }
    void remove(Win32Control* control);
    int nextControlId() { return nextControlId_++; }
    HFONT font() const { return font_; }
    // The DPI the client area, the controls and the font are drawn at: the
    // monitor's, enlarged by the user's text size. The frame, the caption
    // bar and the icons are the system's, at the monitor's DPI alone.
    UINT dpi() const { return layoutDpi(dpi_); }
    // Whether the controls' windows are made: a control made later makes
    // its own at once.
    bool controlsFinished() const { return controlsFinished_; }

    // Puts the controls' windows into the window's order again, after a
    // label names another control.
    void arrange();
    void layoutControls();

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
    // Sends each message to the group it belongs to, the rest to the
    // system's default.
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // A control's notification (WM_COMMAND), to the control.
    LRESULT controlCommand(WPARAM wParam, LPARAM lParam);
    // Enter on a button, and the focus kept while the form is inactive.
    LRESULT keyboardAndFocus(UINT message, WPARAM wParam, LPARAM lParam);
    // A move to a monitor of another DPI.
    LRESULT dpiChange(UINT message, WPARAM wParam, LPARAM lParam);
    // Closing, the end of the window, and the user's regional settings.
    LRESULT lifetimeAndSettings(UINT message, WPARAM wParam, LPARAM lParam);
    Win32Control* controlOf(HWND window) const;
    // The window's order: the tab order, each label right before the
    // control it names, and the group boxes last, beneath the controls
    // inside them, which their frames then leave whole.
    std::vector<Win32Control*> windowOrder() const;
    void place();
    RECT outerSize() const { return outerSizeAt(dpi_); }
    RECT outerSizeAt(UINT dpi) const;
    void fitFrameToClient();
    void makeFont();
    void loadIcons();
    void destroyIcons();
    void changeDpi(UINT dpi, const RECT* suggested);
    UINT layoutDpi(UINT monitorDpi) const { return MulDiv(monitorDpi, textScale_, 100); }
    // A new text size: the window grows or shrinks where it stands.
    void changeTextScale(UINT percent);
    void restoreFocus();

    // Not clipping its children: the form's background shows through a
    // group box, which draws none of its own.
    static constexpr DWORD style = WS_OVERLAPPEDWINDOW;
    static constexpr DWORD exStyle = WS_EX_CONTROLPARENT;

    HWND handle_ = nullptr;
    UINT dpi_ = 96;
    UINT textScale_ = 100; // percent
    Bounds bounds_{};
    FontDefinition fontDefinition_{};
    HFONT font_ = nullptr;
    bool wantsIcon_ = false;
    HICON bigIcon_ = nullptr;
    HICON smallIcon_ = nullptr;
    std::vector<Win32Control*> controls_; // in the order they were made
    std::vector<Win32Control*> tabOrder_;
    Win32Control* firstFocus_ = nullptr;
    HWND savedFocus_ = nullptr;
    bool shown_ = false;
    bool controlsFinished_ = false;
    int nextControlId_ = 100; // clear of IDOK and IDCANCEL, which Enter and Escape send
};

} // namespace forms::backend::win32
