// The forms library's controls drawn with the system's own controls:
// BUTTON, EDIT, COMBOBOX and STATIC, through the Unicode API.

#include "framework/forms/win32/Win32Peers.h"

#include "framework/forms/win32/Win32Internals.h"
#include "framework/forms/win32/Win32Text.h"
#include "framework/runtime/FormatSettings.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <vector>

namespace forms::backend {
namespace {

using namespace win32;

// The frame the definition's outer size holds (FormDefinition.h); the client
// area is the rest, whatever frame the system draws around it.
constexpr int frameWidth = 2 * frameBorder;
constexpr int frameHeight = 2 * frameBorder + captionHeight;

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

Win32Container& containerOf(ContainerPeer& parent) { return dynamic_cast<Win32Container&>(parent); }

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

class Win32Window final : public WindowPeer, public Win32Container, public WindowHandleHolder {
public:
    Win32Window();
    ~Win32Window() override;
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    void setName(const std::string& /*name*/) override {}
    void setCaption(const std::string& caption) override
    {
        if (handle_)
            SetWindowTextW(handle_, toWide(caption).c_str());
    }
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
    void setIcon(const std::string& /*svg*/) override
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
    void remove(Win32Control* control)
    {
        controls_.erase(std::remove(controls_.begin(), controls_.end(), control), controls_.end());
        tabOrder_.erase(std::remove(tabOrder_.begin(), tabOrder_.end(), control), tabOrder_.end());
        if (firstFocus_ == control)
            firstFocus_ = nullptr;
    }
    int nextControlId() { return nextControlId_++; }
    HFONT font() const { return font_; }
    UINT dpi() const { return dpi_; }
    // Whether the controls' windows are made: a control made later makes
    // its own at once.
    bool controlsFinished() const { return controlsFinished_; }

    // Puts the controls' windows into the window's order again, after a
    // label names another control.
    void arrange();
    void layoutControls();

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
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
    void restoreFocus();

    // Not clipping its children: the form's background shows through a
    // group box, which draws none of its own.
    static constexpr DWORD style = WS_OVERLAPPEDWINDOW;
    static constexpr DWORD exStyle = WS_EX_CONTROLPARENT;

    HWND handle_ = nullptr;
    UINT dpi_ = 96;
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

// --- Win32Control ---

Win32Control::Win32Control(Win32Container& parent, const wchar_t* className, DWORD style, DWORD exStyle)
    : window_(&parent.window()), group_(parent.group()), className_(className),
      style_(style | WS_CHILD | WS_CLIPSIBLINGS), exStyle_(exStyle), id_(window_->nextControlId())
{
    window_->add(this);
}

void Win32Control::create()
{
    if (handle_ || !window_ || !window_->handle())
        return;
    const RECT place = windowPlace();
    handle_ = CreateWindowExW(exStyle_, className_, text_.c_str(), style_ | (visible_ ? WS_VISIBLE : 0), place.left,
                              place.top, place.right - place.left, place.bottom - place.top, window_->handle(),
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(id_)), GetModuleHandleW(nullptr), nullptr);
    if (!handle_)
        return;
    if (font())
        SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(font()), FALSE);
    if (!accessibleName_.empty())
        setAccessibleNameOf(handle_, accessibleName_);
    created();
}

Win32Control::~Win32Control()
{
    if (window_)
        window_->remove(this);
    if (handle_) {
        clearAccessibleNameOf(handle_);
        DestroyWindow(handle_);
    }
}

RECT Win32Control::placement() const
{
    int left = bounds_.left;
    int top = bounds_.top;
    if (group_) {
        left += group_->bounds().left;
        top += group_->bounds().top;
    }
    const UINT dpi = window_ ? window_->dpi() : 96;
    return {scaled(left, dpi), scaled(top, dpi), scaled(left + bounds_.width, dpi),
            scaled(top + bounds_.height, dpi)};
}

void Win32Control::moveTo(const RECT& place) const
{
    if (handle_)
        SetWindowPos(handle_, nullptr, place.left, place.top, place.right - place.left, place.bottom - place.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Control::layout()
{
    if (handle_)
        moveTo(windowPlace());
}

void Win32Control::showWindow(bool visible)
{
    visible_ = visible;
    if (!handle_)
        return;
    // A hidden window keeps the focus and with it the keyboard: hand the
    // focus on first, as the user's Tab would.
    const HWND focus = GetFocus();
    if (!visible && focus && (focus == handle_ || IsChild(handle_, focus))) {
        const HWND form = GetParent(handle_);
        const HWND next = GetNextDlgTabItem(form, handle_, FALSE);
        SetFocus(next && next != handle_ ? next : form);
    }
    ShowWindow(handle_, visible ? SW_SHOWNA : SW_HIDE);
}

void Win32Control::nameForScreenReaders(const std::wstring& name)
{
    accessibleName_ = name;
    if (handle_)
        setAccessibleNameOf(handle_, name);
}

void Win32Control::setWindowText(const std::wstring& text)
{
    text_ = text;
    if (handle_)
        SetWindowTextW(handle_, text.c_str());
}

HFONT Win32Control::font() const { return window_ ? window_->font() : nullptr; }

// What every control's peer does the same way.
template <class Interface>
class Win32Peer : public Interface, public Win32Control {
public:
    Win32Peer(ContainerPeer& parent, const wchar_t* className, DWORD style, DWORD exStyle = 0)
        : Win32Control(containerOf(parent), className, style, exStyle)
    {
    }

    void setName(const std::string& /*name*/) override {}
    void setBounds(const Bounds& bounds) override
    {
        bounds_ = bounds;
        boundsChanged();
    }
    void setVisible(bool visible) override { showWindow(visible); }
    void setAccessibleName(const std::string& name) override { nameForScreenReaders(toWide(name)); }
    void silence() override { silenced_ = true; }

protected:
    virtual void boundsChanged() { layout(); }
};

class Win32Label final : public Win32Peer<LabelPeer> {
public:
    // Shown as written: no & turns into an underline.
    explicit Win32Label(ContainerPeer& parent) : Win32Peer(parent, WC_STATICW, SS_NOPREFIX | SS_LEFTNOWORDWRAP) {}
    ~Win32Label() override
    {
        if (announces_ && handle_)
            setLiveRegion(handle_, false);
    }

    void setCaption(const std::string& caption) override
    {
        setWindowText(toWide(caption));
        if (announces_ && handle_)
            announceChangeOf(handle_);
    }
    void setWordWrap(bool wrap) override
    {
        wrap_ = wrap;
        // Wrapped like an edit control: a word longer than a line breaks too.
        style_ &= ~static_cast<DWORD>(SS_TYPEMASK | SS_EDITCONTROL);
        style_ |= wrap ? SS_LEFT | SS_EDITCONTROL : SS_LEFTNOWORDWRAP;
        if (!handle_)
            return;
        LONG_PTR style = GetWindowLongPtrW(handle_, GWL_STYLE) & ~static_cast<LONG_PTR>(SS_TYPEMASK | SS_EDITCONTROL);
        style |= wrap ? SS_LEFT | SS_EDITCONTROL : SS_LEFTNOWORDWRAP;
        SetWindowLongPtrW(handle_, GWL_STYLE, style);
        InvalidateRect(handle_, nullptr, TRUE);
    }
    // The size stays that of this caption, measured again in each new font.
    void fitToCaption() override
    {
        fitted_ = true;
        fittedCaption_ = text_;
        layout();
    }
    void setFocusControl(ControlPeer* control) override
    {
        named_ = control ? dynamic_cast<Win32Control*>(control) : nullptr;
        if (window_)
            window_->arrange();
    }

    void setAnnouncesChanges(bool announces) override
    {
        announces_ = announces;
        if (handle_)
            setLiveRegion(handle_, announces);
    }

    Win32Control* namedControl() const override { return named_; }

    void fontChanged() override { layout(); }

private:
    void created() override
    {
        if (announces_)
            setLiveRegion(handle_, true);
    }
    RECT windowPlace() const override
    {
        RECT place = placement();
        if (fitted_) {
            const SIZE size = captionSize(place.right - place.left);
            place.right = place.left + size.cx;
            place.bottom = place.top + size.cy;
        }
        return place;
    }

    void boundsChanged() override
    {
        fitted_ = false;
        layout();
    }

    // The fitted caption's size in the label's font; wrapped at the given
    // width when the label wraps.
    SIZE captionSize(int width) const
    {
        const std::wstring& caption = fittedCaption_;
        // The screen's until the label has a window: the same measures.
        const HDC dc = GetDC(handle_);
        const HGDIOBJ previous = SelectObject(dc, font() ? font() : GetStockObject(DEFAULT_GUI_FONT));
        RECT area{0, 0, wrap_ ? width : 0, 0};
        const UINT format = DT_CALCRECT | DT_NOPREFIX | (wrap_ ? DT_WORDBREAK | DT_EDITCONTROL : DT_SINGLELINE);
        // An empty caption still takes a line's height.
        DrawTextW(dc, caption.empty() ? L" " : caption.c_str(), -1, &area, format);
        SelectObject(dc, previous);
        ReleaseDC(handle_, dc);
        return {caption.empty() ? 0 : area.right - area.left, area.bottom - area.top};
    }

    bool wrap_ = false;
    bool fitted_ = false;
    std::wstring fittedCaption_;
    Win32Control* named_ = nullptr;
    bool announces_ = false;
};

class Win32Edit final : public Win32Peer<EditPeer> {
public:
    explicit Win32Edit(ContainerPeer& parent)
        : Win32Peer(parent, WC_EDITW, ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP, WS_EX_CLIENTEDGE)
    {
    }

    void setText(const std::string& text) override { setWindowText(toWide(text)); }
    std::string text() const override { return handle_ ? textOf(handle_) : fromWide(text_); }

private:
    void created() override { SendMessageW(handle_, EM_SETLIMITTEXT, fieldCapacity, 0); }
};

class Win32ComboBox final : public Win32Peer<ComboBoxPeer> {
public:
    explicit Win32ComboBox(ContainerPeer& parent)
        : Win32Peer(parent, WC_COMBOBOXW, CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP | WS_GROUP)
    {
    }

    void setItems(const std::vector<std::string>& items) override
    {
        items_.clear();
        for (const auto& item : items)
            items_.push_back(toWide(item));
        selected_ = -1;
        if (!handle_)
            return;
        const Quiet quiet(*this);
        const std::wstring text = wideTextOf(handle_);
        fillList();
        SetWindowTextW(handle_, text.c_str());
        layout();
    }
    void select(int index) override
    {
        // As the system does it: the item's text in the field, or none.
        selected_ = index >= 0 && index < static_cast<int>(items_.size()) ? index : -1;
        text_ = selected_ >= 0 ? items_[static_cast<std::size_t>(selected_)] : std::wstring();
        if (!handle_)
            return;
        const Quiet quiet(*this);
        SendMessageW(handle_, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    }
    void setText(const std::string& text) override
    {
        const Quiet quiet(*this);
        setWindowText(toWide(text));
    }
    std::string text() const override { return handle_ ? textOf(handle_) : fromWide(text_); }
    // In the drop-down list only: the text and the caret in the field stay.
    void highlight(int index) override
    {
        COMBOBOXINFO parts{};
        parts.cbSize = sizeof parts;
        if (!handle_ || !GetComboBoxInfo(handle_, &parts) || !parts.hwndList)
            return;
        const Quiet quiet(*this);
        SendMessageW(parts.hwndList, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    }

    void command(WORD notification) override
    {
        if (silenced_ || quiet_ || !handle_)
            return;
        switch (notification) {
        case CBN_SELENDOK:
            // Picked from the open list, with the mouse or Enter.
            reportPick();
            break;
        case CBN_SELCHANGE:
            // An arrow key in the closed box; in the open list the
            // selection follows the mouse and the arrows until one is taken.
            if (!SendMessageW(handle_, CB_GETDROPPEDSTATE, 0, 0))
                reportPick();
            break;
        case CBN_EDITCHANGE:
            if (onEdited)
                onEdited();
            break;
        default:
            break;
        }
    }

    void layout() override
    {
        if (!handle_)
            return;
        moveTo(windowPlace());
        fitFieldHeight();
    }
    void fontChanged() override { layout(); }

private:
    // A drop-down's height includes its open list.
    RECT windowPlace() const override
    {
        RECT place = placement();
        const int items = std::clamp(static_cast<int>(items_.size()), 1, 12);
        place.bottom += items * std::max(itemHeight(), 1) + scaled(4, window_ ? window_->dpi() : 96);
        return place;
    }
    // A line of the list: the font's height, as the list's own.
    int itemHeight() const
    {
        if (handle_)
            return static_cast<int>(SendMessageW(handle_, CB_GETITEMHEIGHT, 0, 0));
        const HDC screen = GetDC(nullptr);
        const HGDIOBJ previous = SelectObject(screen, font() ? font() : GetStockObject(DEFAULT_GUI_FONT));
        TEXTMETRICW metrics{};
        GetTextMetricsW(screen, &metrics);
        SelectObject(screen, previous);
        ReleaseDC(nullptr, screen);
        return metrics.tmHeight;
    }
    void created() override
    {
        const Quiet quiet(*this);
        SendMessageW(handle_, CB_LIMITTEXT, fieldCapacity, 0);
        fillList();
        if (selected_ >= 0)
            SendMessageW(handle_, CB_SETCURSEL, static_cast<WPARAM>(selected_), 0);
        SetWindowTextW(handle_, text_.c_str());
        fitFieldHeight();
    }
    void fillList()
    {
        SendMessageW(handle_, CB_RESETCONTENT, 0, 0);
        for (const auto& item : items_)
            SendMessageW(handle_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    }
    // The field's height is the selection's plus a border of the system's
    // choosing: measured, and corrected until it is the definition's.
    void fitFieldHeight()
    {
        const RECT place = placement();
        const int fieldHeight = place.bottom - place.top;
        auto requested = static_cast<int>(SendMessageW(handle_, CB_GETITEMHEIGHT, WPARAM(-1), 0));
        for (int attempt = 0; attempt < 3; ++attempt) {
            RECT field{};
            GetWindowRect(handle_, &field);
            const int difference = fieldHeight - (field.bottom - field.top);
            if (difference == 0)
                break;
            requested = std::max(1, requested + difference);
            SendMessageW(handle_, CB_SETITEMHEIGHT, WPARAM(-1), requested);
        }
    }

    // Setting anything from code reports nothing.
    class Quiet {
    public:
        explicit Quiet(Win32ComboBox& box) : box_(box), was_(box.quiet_) { box_.quiet_ = true; }
        ~Quiet() { box_.quiet_ = was_; }
        Quiet(const Quiet&) = delete;
        Quiet& operator=(const Quiet&) = delete;

    private:
        Win32ComboBox& box_;
        bool was_;
    };

    void reportPick()
    {
        const auto index = static_cast<int>(SendMessageW(handle_, CB_GETCURSEL, 0, 0));
        if (index < 0)
            return;
        {
            // The field shows the item only after this notification; the
            // handlers that the pick runs read it already.
            const Quiet quiet(*this);
            const auto length = SendMessageW(handle_, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
            if (length >= 0) {
                std::wstring item(static_cast<std::size_t>(length) + 1, L'\0');
                SendMessageW(handle_, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item.data()));
                SetWindowTextW(handle_, item.c_str());
            }
        }
        if (onPicked)
            onPicked(index);
    }

    std::vector<std::wstring> items_;
    int selected_ = -1;
    bool quiet_ = false;
};

class Win32Button final : public Win32Peer<ButtonPeer> {
public:
    explicit Win32Button(ContainerPeer& parent) : Win32Peer(parent, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP) {}

    void setCaption(const std::string& caption) override { setWindowText(toWide(caption)); }
    bool isPushButton() const override { return true; }
    void command(WORD notification) override
    {
        if (!silenced_ && notification == BN_CLICKED && onClicked)
            onClicked();
    }
};

class Win32GroupBox final : public Win32Peer<GroupBoxPeer>, public Win32Container {
public:
    explicit Win32GroupBox(ContainerPeer& parent) : Win32Peer(parent, WC_BUTTONW, BS_GROUPBOX) {}

    void setCaption(const std::string& caption) override { setWindowText(toWide(caption)); }
    Win32Window& window() override { return *window_; }
    Win32Control* group() override { return this; }
    bool isGroup() const override { return true; }

private:
    // Its controls move with it.
    void boundsChanged() override
    {
        if (window_)
            window_->layoutControls();
    }
};

// --- Win32Window ---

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
    } catch (...) {
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT Win32Window::handleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    const HWND window = handle_;
    switch (message) {
    case WM_COMMAND:
        if (Win32Control* control = controlOf(reinterpret_cast<HWND>(lParam)))
            control->command(HIWORD(wParam));
        return 0;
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
            if (focus && IsChild(window, focus))
                savedFocus_ = focus;
        } else if (!HIWORD(wParam)) {
            restoreFocus();
        }
        return 0;
    case WM_SETFOCUS:
        restoreFocus();
        return 0;
    case WM_CLOSE:
        // Closed as the user closes it: gone from the screen, and the event
        // loop ends with the last form; the form itself goes with the
        // application.
        ShowWindow(window, SW_HIDE);
        quitUnlessAFormIsShown();
        return 0;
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
    case WM_SETTINGCHANGE:
        // The regional settings changed (the Control Panel says "intl"):
        // numbers written from now on follow them.
        if (lParam && std::wcscmp(reinterpret_cast<const wchar_t*>(lParam), L"intl") == 0)
            DecimalSeparator = userDecimalSeparator();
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
    const SIZE wanted{scaled(bounds_.width - frameWidth, dpi_), scaled(bounds_.height - frameHeight, dpi_)};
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
    const RECT client{0, 0, scaled(bounds_.width - frameWidth, dpi), scaled(bounds_.height - frameHeight, dpi)};
    return outerRect(client, style, exStyle, dpi);
}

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
    for (const std::wstring& face : {wanted, std::wstring(L"Microsoft Sans Serif"), std::wstring(L"Tahoma"),
                                     std::wstring(L"Arial")})
        if (!face.empty() && hasScalableFont(face))
            return face;
    return wanted;
}

void Win32Window::makeFont()
{
    LOGFONTW font{};
    font.lfHeight = -scaled(std::max(1, std::abs(fontDefinition_.height)), dpi_);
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

} // namespace

namespace {

// A control of a form whose controls are all made already makes its window
// at once.
template <class Peer>
std::unique_ptr<Peer> made(ContainerPeer& parent)
{
    auto peer = std::make_unique<Peer>(parent);
    if (containerOf(parent).window().controlsFinished())
        peer->create();
    return peer;
}

} // namespace

std::unique_ptr<WindowPeer> createWindow() { return std::make_unique<Win32Window>(); }
std::unique_ptr<LabelPeer> createLabel(ContainerPeer& parent) { return made<Win32Label>(parent); }
std::unique_ptr<EditPeer> createEdit(ContainerPeer& parent) { return made<Win32Edit>(parent); }
std::unique_ptr<ComboBoxPeer> createComboBox(ContainerPeer& parent) { return made<Win32ComboBox>(parent); }
std::unique_ptr<ButtonPeer> createButton(ContainerPeer& parent) { return made<Win32Button>(parent); }
std::unique_ptr<GroupBoxPeer> createGroupBox(ContainerPeer& parent) { return made<Win32GroupBox>(parent); }

} // namespace forms::backend
