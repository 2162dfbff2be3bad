// The forms library's controls drawn with the system's own controls:
// STATIC, EDIT, COMBOBOX and BUTTON (a push button and a group box), through
// the Unicode API.

#include "framework/forms/win32/Win32Peers.h"

#include "framework/forms/win32/Win32Accessibility.h"
#include "framework/forms/win32/Win32Internals.h"
#include "framework/forms/win32/Win32Text.h"

#include <commctrl.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace forms::backend {
namespace win32 {

// Wraps native child windows as the peers behind labels, edit fields, combo boxes, buttons and
// group boxes. A peer registers with its form when constructed and stores text, style, visibility
// and bounds until create() makes the window from them; later calls go straight to that window.
// Bounds are kept in 96-DPI pixels and turned into form client coordinates on each layout.
// Notifications arrive through command() and become the peer's callbacks, unless the peer was
// silenced or the change came from code. The factory functions at the end create the window at
// once if the form's controls are already finished.
Win32Control::Win32Control(Win32Container& parent, const wchar_t* className, DWORD style, DWORD exStyle)
    : window_(&parent.window()),
      group_(parent.group()),
      className_(className),
      style_(style | WS_CHILD | WS_CLIPSIBLINGS),
      exStyle_(exStyle),
      id_(window_->nextControlId())
{
    window_->add(this);
}

void Win32Control::create()
{
    // Calling this again, or before the form has a window, does nothing, so both finishControls()
    // and made() may call it.
    if (handle_ || !window_ || !window_->handle())
        return;
    // Virtual: a fitted label or a combo box adjusts the plain placement here, and does so before
    // any window exists to measure with.
    const RECT place = windowPlace();
    handle_ = CreateWindowExW(exStyle_, className_, text_.c_str(), style_ | (visible_ ? WS_VISIBLE : 0), place.left,
                              place.top, place.right - place.left, place.bottom - place.top, window_->handle(),
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(id_)), GetModuleHandleW(nullptr), nullptr);
    if (!handle_)
        return;
    // A new control starts with the system font, so the form's font is sent before created() runs
    // and measures anything.
    if (font())
        SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(font()), FALSE);
    if (!accessibleName_.empty())
        setAccessibleNameOf(handle_, accessibleName_);
    // Last, because the overrides send messages to handle_ and rely on the font being set.
    created();
}

Win32Control::~Win32Control()
{
    // Unregistering comes first, so the form no longer finds this peer for notifications sent
    // while the window is being destroyed. After forget() both pointers are null and the
    // destructor has nothing to do.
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
    // Children of a group box are windows of the form, not of the box, so the box's offset is
    // added by hand.
    if (group_) {
        left += group_->bounds().left;
        top += group_->bounds().top;
    }
    const UINT dpi = window_ ? window_->dpi() : 96;
    // Both edges are scaled, not the width, so controls that touch at 96 DPI still touch after
    // rounding. At 144 DPI a left of 8 in a group at 16 gives 24, which scales to 36.
    return {scaled(left, dpi), scaled(top, dpi), scaled(left + bounds_.width, dpi), scaled(top + bounds_.height, dpi)};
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
    // Stored even without a window: create() derives WS_VISIBLE from it.
    visible_ = visible;
    if (!handle_)
        return;
    // A hidden window keeps the focus and with it the keyboard: hand the
    // focus on first, as the user's Tab would.
    const HWND focus = GetFocus();
    // IsChild covers a combo box, whose inner edit field holds the focus rather than the box
    // itself.
    if (!visible && focus && (focus == handle_ || IsChild(handle_, focus))) {
        const HWND form = GetParent(handle_);
        const HWND next = GetNextDlgTabItem(form, handle_, FALSE);
        // With no other tab stop the search can come back to this same control; the form then
        // takes the focus.
        SetFocus(next && next != handle_ ? next : form);
    }
    // SW_SHOWNA shows the control without activating it, so the focus stays where it is.
    ShowWindow(handle_, visible ? SW_SHOWNA : SW_HIDE);
}

void Win32Control::setWindowText(const std::wstring& text)
{
    text_ = text;
    if (handle_)
        SetWindowTextW(handle_, text.c_str());
}

HFONT Win32Control::font() const { return window_ ? window_->font() : nullptr; }

namespace {

// A cross-cast between two unrelated bases of the same object; a parent that is not a
// Win32Container throws std::bad_cast.
Win32Container& containerOf(ContainerPeer& parent) { return dynamic_cast<Win32Container&>(parent); }

// What every control's peer does the same way.
template <class Interface>
class Win32Peer : public Interface, public Win32Control {
public:
    Win32Peer(ContainerPeer& parent, const wchar_t* className, DWORD style, DWORD exStyle = 0)
        : Win32Control(containerOf(parent), className, style, exStyle)
    {}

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
    // Runs while handle_ is still valid; the base destructor destroys the window afterwards.
    ~Win32Label() override { liveRegion_.gone(handle_); }

    void setCaption(const std::string& caption) override
    {
        setWindowText(toWide(caption));
        liveRegion_.textChanged(handle_);
    }
    void setWordWrap(bool wrap) override
    {
        // SS_LEFT is zero, so it can only be chosen by clearing the old type bits first. style_ is
        // updated for a window still to be made, the live style below for an existing one.
        wrap_ = wrap;
        // Wrapped like an edit control: a word longer than a line breaks too.
        style_ &= ~static_cast<DWORD>(SS_TYPEMASK | SS_EDITCONTROL);
        style_ |= wrap ? SS_LEFT | SS_EDITCONTROL : SS_LEFTNOWORDWRAP;
        if (!handle_)
            return;
        // Starts from the window's current style rather than style_, which lacks bits such as
        // WS_VISIBLE that create() and ShowWindow set.
        LONG_PTR style = GetWindowLongPtrW(handle_, GWL_STYLE) & ~static_cast<LONG_PTR>(SS_TYPEMASK | SS_EDITCONTROL);
        style |= wrap ? SS_LEFT | SS_EDITCONTROL : SS_LEFTNOWORDWRAP;
        SetWindowLongPtrW(handle_, GWL_STYLE, style);
        InvalidateRect(handle_, nullptr, TRUE);
    }
    // The size stays that of this caption, measured again in each new font.
    void fitToCaption() override
    {
        fitted_ = true;
        // A copy, so a later setCaption() changes the text but not the size.
        fittedCaption_ = text_;
        layout();
    }
    void setFocusControl(ControlPeer* control) override
    {
        // ControlPeer and Win32Control are separate bases of the peer, hence the dynamic_cast.
        // arrange() then moves this label right before the named control, or does nothing until
        // the controls are finished.
        named_ = control ? dynamic_cast<Win32Control*>(control) : nullptr;
        if (window_)
            window_->arrange();
    }

    void setAnnouncesChanges(bool announces) override { liveRegion_.set(handle_, announces); }

    Win32Control* namedControl() const override { return named_; }

    void fontChanged() override { layout(); }

private:
    void created() override { liveRegion_.created(handle_); }
    RECT windowPlace() const override
    {
        RECT place = placement();
        if (fitted_) {
            // The placement's width acts only as the wrapping limit; the measured size replaces
            // both dimensions.
            const SIZE size = captionSize(place.right - place.left);
            place.right = place.left + size.cx;
            place.bottom = place.top + size.cy;
        }
        return place;
    }

    void boundsChanged() override
    {
        // Explicit bounds cancel an earlier fit, so fitToCaption() has to follow setBounds() to
        // take effect.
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
        // DT_CALCRECT grows the rectangle downwards when wrapping within the given width, and to
        // the right for a single line, which is why the width starts at 0 there.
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
    LiveRegion liveRegion_;
};

class Win32Edit final : public Win32Peer<EditPeer> {
public:
    explicit Win32Edit(ContainerPeer& parent)
        : Win32Peer(parent, WC_EDITW, ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP, WS_EX_CLIENTEDGE)
    {}

    void setText(const std::string& text) override { setWindowText(toWide(text)); }
    // What the user types never reaches text_, so once there is a window it is the one to ask.
    std::string text() const override { return handle_ ? textOf(handle_) : fromWide(text_); }

private:
    void created() override { SendMessageW(handle_, EM_SETLIMITTEXT, fieldCapacity, 0); }
};

class Win32ComboBox final : public Win32Peer<ComboBoxPeer> {
public:
    explicit Win32ComboBox(ContainerPeer& parent)
        : Win32Peer(parent, WC_COMBOBOXW, CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP | WS_GROUP)
    {}

    void setItems(const std::vector<std::string>& items) override
    {
        items_.clear();
        for (const auto& item : items)
            items_.push_back(toWide(item));
        // The old index means nothing in the new list.
        selected_ = -1;
        if (!handle_)
            return;
        const Quiet quiet(*this);
        // Emptying the list also clears the field, so what the user typed is saved and put back.
        const std::wstring text = wideTextOf(handle_);
        fillList();
        SetWindowTextW(handle_, text.c_str());
        // The drop-down's height depends on the number of items.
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
        // GetComboBoxInfo fails unless cbSize is filled in first.
        COMBOBOXINFO parts{};
        parts.cbSize = sizeof parts;
        if (!handle_ || !GetComboBoxInfo(handle_, &parts) || !parts.hwndList)
            return;
        const Quiet quiet(*this);
        // Sent to the list window itself, because CB_SETCURSEL would also rewrite the field.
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
        // Room for 1 to 12 lines: an empty list still opens one line high and a longer one
        // scrolls. With 30 items of 16 pixels at 96 DPI, 12 * 16 + 4 = 196 pixels are added below
        // the field.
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
        // After CB_SETCURSEL, which writes the item's text into the field: a setText() made after
        // select() must win.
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
        // Index -1 addresses the selection field instead of the list's lines.
        auto requested = static_cast<int>(SendMessageW(handle_, CB_GETITEMHEIGHT, WPARAM(-1), 0));
        // If 24 pixels are wanted and a selection height of 16 measures 22, the difference of 2
        // requests 18, and the next round measures 24 and stops. The limit of three ends the loop
        // if the system never settles on the wanted height.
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
        // Restores the earlier value instead of false, so an inner Quiet does not end an outer
        // one.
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
        // CB_ERR is -1: nothing is selected, so there is nothing to report.
        if (index < 0)
            return;
        {
            // The field shows the item only after this notification; the
            // handlers that the pick runs read it already.
            const Quiet quiet(*this);
            const auto length = SendMessageW(handle_, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
            if (length >= 0) {
                // CB_GETLBTEXTLEN leaves out the terminating null that CB_GETLBTEXT writes: "Red"
                // has length 3 and needs 4 characters.
                std::wstring item(static_cast<std::size_t>(length) + 1, L'\0');
                SendMessageW(handle_, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item.data()));
                SetWindowTextW(handle_, item.c_str());
            }
        }
        // Called after Quiet has ended, with the field already showing the item.
        if (onPicked)
            onPicked(index);
    }

    std::vector<std::wstring> items_;
    // Needed until the window is made, when created() applies it. A user's pick afterwards does
    // not update it.
    int selected_ = -1;
    bool quiet_ = false;
};

class Win32Button final : public Win32Peer<ButtonPeer> {
public:
    explicit Win32Button(ContainerPeer& parent) : Win32Peer(parent, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP) {}

    void setCaption(const std::string& caption) override { setWindowText(toWide(caption)); }
    // Lets the form answer DM_GETDEFID with this button when it has the focus.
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
    // Passed to controls created inside the box, whose placement() then adds this box's offset.
    Win32Control* group() override { return this; }
    bool isGroup() const override { return true; }

private:
    // Its controls move with it.
    void boundsChanged() override
    {
        // Lays out all the form's controls, which include this box itself, since it registered
        // with the window like the others.
        if (window_)
            window_->layoutControls();
    }
};

// A control of a form whose controls are all made already makes its window
// at once.
template <class Peer>
std::unique_ptr<Peer> made(ContainerPeer& parent)
{
    // create() has to wait until construction is complete: it calls the virtual windowPlace() and
    // created(), which would not reach the derived class from the base constructor.
    auto peer = std::make_unique<Peer>(parent);
    if (containerOf(parent).window().controlsFinished())
        peer->create();
    return peer;
}

} // namespace
} // namespace win32

using namespace win32;

std::unique_ptr<LabelPeer> createLabel(ContainerPeer& parent) { return made<Win32Label>(parent); }
std::unique_ptr<EditPeer> createEdit(ContainerPeer& parent) { return made<Win32Edit>(parent); }
std::unique_ptr<ComboBoxPeer> createComboBox(ContainerPeer& parent) { return made<Win32ComboBox>(parent); }
std::unique_ptr<ButtonPeer> createButton(ContainerPeer& parent) { return made<Win32Button>(parent); }
std::unique_ptr<GroupBoxPeer> createGroupBox(ContainerPeer& parent) { return made<Win32GroupBox>(parent); }

} // namespace forms::backend
