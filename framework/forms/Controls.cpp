/*
 * Joins the properties that programs set to the peers that draw the controls. Setting a property
 * from code goes down to the peer, and most setters also keep the value here, so that reading it
 * back does not ask the toolkit. User input comes up the other way: a peer's callback goes through
 * dispatch, which runs it under the application's error reporting, and ends in fire, which calls
 * the program's handler. Setters never call fire, so code that changes a control does not set off
 * its events.
 */
#include "framework/forms/Controls.h"

#include "framework/forms/Application.h"

#include <algorithm>

namespace backend = forms::backend;

// The property lambdas are built before peer_ is set, so no setter may run until this constructor
// has finished.
TControl::TControl(std::unique_ptr<backend::ControlPeer> peer)
    : Visible{[this] { return visible_; },
              [this](bool visible) {
                  visible_ = visible;
                  peer_->setVisible(visible);
              }},
      AccessibleName{[this] { return accessibleName_; },
                     [this](const std::string& name) {
                         accessibleName_ = name;
                         peer_->setAccessibleName(name);
                     }},
      peer_(std::move(peer))
{}

void TControl::SetBounds(int left, int top, int width, int height) { peer_->setBounds({left, top, width, height}); }

void TControl::fire(const TNotifyEvent& event)
{
    // Calling an empty std::function would throw, so an event without a handler is skipped.
    if (event)
        event(this);
}

void TControl::dispatch(const std::function<void()>& answer) { Application->runHandler(answer); }

// --- TLabel ---

TLabel::TLabel(backend::ContainerPeer& parent)
    : TControl(backend::createLabel(parent)),
      Caption{[this] { return caption_; },
              [this](const std::string& caption) {
                  caption_ = caption;
                  // The peer needs the new caption before the fit, or the label would be sized to
                  // the old one.
                  label().setCaption(caption);
                  fitToCaption();
              }},
      AutoSize{[this] { return autoSize_; },
               [this](bool autoSize) {
                   autoSize_ = autoSize;
                   // Turning AutoSize off leaves the label at its present size, as the fit then
                   // does nothing.
                   fitToCaption();
               }},
      WordWrap{[this] { return wordWrap_; },
               [this](bool wrap) {
                   wordWrap_ = wrap;
                   label().setWordWrap(wrap);
               }},
      FocusControl{[this] { return focusControl_; },
                   [this](TControl* control) {
                       focusControl_ = control;
                       label().setFocusControl(control ? &control->peer() : nullptr);
                   }},
      AnnouncesChanges{[this] { return announcesChanges_; },
                       [this](bool announces) {
                           announcesChanges_ = announces;
                           label().setAnnouncesChanges(announces);
                       }}
{}

// The cast is unchecked; it relies on the constructor having made the peer with createLabel.
backend::LabelPeer& TLabel::label() const { return static_cast<backend::LabelPeer&>(peer()); }

void TLabel::fitToCaption()
{
    if (autoSize_)
        label().fitToCaption();
}

// --- TEdit ---

TEdit::TEdit(backend::ContainerPeer& parent)
    : TControl(backend::createEdit(parent)),
      Text{[this] { return edit().text(); }, [this](const std::string& text) { edit().setText(text); }}
{}

backend::EditPeer& TEdit::edit() const { return static_cast<backend::EditPeer&>(peer()); }

// --- TComboBox ---

TComboBox::TComboBox(backend::ContainerPeer& parent)
    : TControl(backend::createComboBox(parent)),
      Items{[this] { return items_; }, [this](const std::vector<std::string>& items) { setItems(items); }},
      ItemIndex{[this] { return itemIndex_; }, [this](int index) { setItemIndex(index); }},
      Text{[this] { return box().text(); }, [this](const std::string& text) { setText(text); }}
{
    box().onPicked = [this](int index) { dispatch([this, index] { userPicked(index); }); };
    box().onEdited = [this] { dispatch([this] { userEdited(); }); };
}

backend::ComboBoxPeer& TComboBox::box() const { return static_cast<backend::ComboBoxPeer&>(peer()); }

void TComboBox::setItems(const std::vector<std::string>& items)
{
    box().setItems(items);
    items_ = items;
    // A new list drops the selection, even if it holds the item selected before.
    itemIndex_ = -1;
}

void TComboBox::setItemIndex(int index)
{
    // An index outside the list means no selection: with five items, 5 and -2 both become -1. The
    // size is cast to int because comparing -1 with an unsigned size would make it a huge number.
    if (index < -1 || index >= static_cast<int>(items_.size()))
        index = -1;
    box().select(index);
    itemIndex_ = index;
}

void TComboBox::setText(const std::string& text)
{
    // Text equal to the selected item keeps the index. With nothing selected, text that equals an
    // item does not select it, unlike typing.
    box().setText(text);
    // The selection never contradicts the text.
    if (itemIndex_ >= 0 && items_[static_cast<std::size_t>(itemIndex_)] != text)
        itemIndex_ = -1;
}

void TComboBox::userPicked(int index)
{
    // A toolkit may also report an item as picked when the user leaves the
    // box with the text of the item already selected: that is no change.
    if (index == itemIndex_ || index < 0 || index >= static_cast<int>(items_.size()))
        return;
    // Stored before the event, so that OnChange reads the new ItemIndex.
    itemIndex_ = index;
    fire(OnChange);
}

void TComboBox::userEdited()
{
    const std::string text = box().text();
    const auto match = std::find(items_.begin(), items_.end(), text);
    // The first exact match wins among duplicates. With items "1" to "5", typing "3" gives 2 and
    // "33" gives -1.
    itemIndex_ = match == items_.end() ? -1 : static_cast<int>(match - items_.begin());
    if (itemIndex_ >= 0)
        box().highlight(itemIndex_);
    // Runs for each reported edit, even when the index stays the same, because the text is what
    // changed.
    fire(OnChange);
}

// --- TButton ---

TButton::TButton(backend::ContainerPeer& parent)
    : TControl(backend::createButton(parent)),
      Caption{[this] { return caption_; },
              [this](const std::string& caption) {
                  caption_ = caption;
                  button().setCaption(caption);
              }}
{
    // OnClick is looked up at each click, so a handler assigned or replaced later is the one that
    // runs.
    button().onClicked = [this] { dispatch([this] { fire(OnClick); }); };
}

backend::ButtonPeer& TButton::button() const { return static_cast<backend::ButtonPeer&>(peer()); }

// --- TGroupBox ---

TGroupBox::TGroupBox(backend::ContainerPeer& parent)
    : TControl(backend::createGroupBox(parent)),
      Caption{[this] { return caption_; },
              [this](const std::string& caption) {
                  caption_ = caption;
                  group().setCaption(caption);
              }}
{}

backend::GroupBoxPeer& TGroupBox::group() const { return static_cast<backend::GroupBoxPeer&>(peer()); }
