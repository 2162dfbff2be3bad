// The forms library's controls drawn as elements of the page, through
// embind's emscripten::val: a label, a field, a combo box, a button, a
// group box. Each control's main element has the control's name as its id;
// what the user does comes back through the page's input (WebToolkit.cpp).

#include "framework/forms/web/WebAccessibility.h"
#include "framework/forms/web/WebPeers.h"
#include "framework/forms/web/WebText.h"

#include <algorithm>
#include <string>
#include <vector>

using emscripten::val;

namespace forms::backend {
namespace {

void placeElement(val& element, const Bounds& b)
{
    val style = element["style"];
    style.set("left", val(px(b.left)));
    style.set("top", val(px(b.top)));
    style.set("width", val(px(b.width)));
    style.set("height", val(px(b.height)));
    // Where the window reflows into one column, its controls come in the
    // order of their places: by row, then from the left. Kept under a
    // million, which browsers write out exactly.
    style.set("order", val(std::to_string(b.top * 1000 + std::clamp(b.left, 0, 999))));
}

val containerOf(ContainerPeer& parent) { return dynamic_cast<WebContainer&>(parent).containerElement(); }

// A field's text, but not over what the user typed into the page's window
// before the program took it over: the program's start-up text is the one
// the page was drawn with.
void writeEarlyTextKept(val& input, const std::string& text)
{
    if (!pageForms().call<bool>("keepsEarlyText", input))
        writeIfChanged(input, "value", text);
}

// A field that holds as much as a desktop one does, and that the browser
// neither completes nor checks the spelling of.
void makeField(val& input)
{
    input.set("type", val("text"));
    input.set("maxLength", val(fieldCapacity));
    input.set("autocomplete", val("off"));
    input.set("spellcheck", val(false));
}

// What every DOM control peer shares. Its elements leave the page with it.
template <class Interface>
class WebPeer : public Interface, public WebElementHolder {
public:
    WebPeer(val outer, val named) : outer_(std::move(outer)), named_(std::move(named)) {}
    ~WebPeer() override
    {
        if (inputId_)
            forgetInput(inputId_);
        outer_.call<void>("remove");
    }

    void setName(const std::string& name) override
    {
        if (!parent_.isUndefined()) {
            // Made inside a prerendered window: its element of this name
            // is the control, or else the one made here goes in.
            val existing = prerenderedElement(name);
            if (existing.isNull())
                parent_.call<void>("appendChild", outer_);
            else
                takeOver(existing);
            parent_ = val::undefined();
            wire();
        }
        named_.set("id", toPage(name));
    }
    void setBounds(const Bounds& b) override { placeElement(outer_, b); }
    void setVisible(bool visible) override { outer_.set("hidden", val(!visible)); }
    void setAccessibleName(const std::string& name) override { setAccessibleLabel(named_, name); }
    void silence() override
    {
        if (inputId_)
            forgetInput(inputId_);
        inputId_ = 0;
    }

    val namedElement() const override { return named_; }
    val outerElement() const override { return outer_; }

protected:
    // Puts the outer element into the parent and connects the input, or,
    // inside a prerendered window, leaves both to setName.
    void attach(val parent)
    {
        if (insidePrerendered(parent)) {
            parent_ = std::move(parent);
            return;
        }
        parent.call<void>("appendChild", outer_);
        wire();
    }
    // The prerendered element in place of the ones made, named; a peer
    // with more elements finds them around it. The place given before the
    // name goes along, through the CSSOM as a page's policy requires.
    virtual void takeOver(val existing)
    {
        moveOuterTo(existing);
        named_ = std::move(existing);
    }
    void moveOuterTo(val outer)
    {
        outer["style"].set("cssText", outer_["style"]["cssText"]);
        outer_.call<void>("remove");
        outer_ = std::move(outer);
    }
    // Connects the page's input to the elements, once they are in place.
    virtual void wire() {}

    // The number the page reports this peer's input under.
    int listen(InputHandler handler)
    {
        inputId_ = listenForInput(std::move(handler));
        return inputId_;
    }
    void replaceNamed(val element)
    {
        if (outer_.strictlyEquals(named_))
            outer_ = element;
        named_ = std::move(element);
    }

    val outer_;
    val named_;

private:
    int inputId_ = 0;
    val parent_ = val::undefined(); // while waiting for the name
};

// A div while it names no control, a <label for> once it names one.
class WebLabel final : public WebPeer<LabelPeer> {
public:
    explicit WebLabel(val parent) : WebPeer(createElement("div", "alakzat-label"), val::null())
    {
        named_ = outer_;
        attach(std::move(parent));
    }

    void setCaption(const std::string& caption) override { writeIfChanged(outer_, "textContent", caption); }
    void setWordWrap(bool wrap) override { outer_["classList"].call<void>("toggle", val("alakzat-wrap"), val(wrap)); }
    void fitToCaption() override
    {
        val style = outer_["style"];
        style.set("width", val(""));
        style.set("height", val(""));
    }
    void setFocusControl(ControlPeer* control) override
    {
        if (!control) {
            outer_.call<void>("removeAttribute", val("for"));
            return;
        }
        replaceNamed(makeLabelOf(outer_, dynamic_cast<WebElementHolder&>(*control).namedElement()));
    }
    void setAnnouncesChanges(bool announces) override { setLiveRegion(outer_, announces); }
};

class WebEdit final : public WebPeer<EditPeer> {
public:
    explicit WebEdit(val parent) : WebPeer(createElement("input"), val::null())
    {
        named_ = outer_;
        makeField(outer_);
        attach(std::move(parent));
    }

    void setText(const std::string& text) override { writeEarlyTextKept(named_, text); }
    std::string text() const override { return fromPage(named_["value"]); }
};

// A field, the arrow button that opens the list, and the list, in a div;
// forms.js answers the keyboard and the pointer.
class WebComboBox final : public WebPeer<ComboBoxPeer> {
public:
    explicit WebComboBox(val parent)
        : WebPeer(createElement("div", "alakzat-combo"), createElement("input")),
          arrow_(createElement("button", "alakzat-arrow")),
          listbox_(createElement("ul", "alakzat-listbox"))
    {
        makeField(named_);
        arrow_.set("type", val("button"));
        arrow_.set("tabIndex", val(-1));
        arrow_.set("textContent", toPage("\u25BC"));
        listbox_.set("hidden", val(true));
        markComboBox(named_, arrow_, listbox_);
        outer_.call<void>("append", named_, arrow_, listbox_);
        reportedAs_ = listen([this](Input input, int index) {
            if (input == Input::Picked && onPicked)
                onPicked(index);
            else if (input == Input::Edited && onEdited)
                onEdited();
        });
        attach(std::move(parent));
    }

    void setName(const std::string& name) override
    {
        WebPeer::setName(name);
        linkComboBox(name, named_, arrow_, listbox_);
    }
    void setAccessibleName(const std::string& name) override
    {
        WebPeer::setAccessibleName(name);
        if (!name.empty())
            setAccessibleLabel(listbox_, name);
    }
    void setItems(const std::vector<std::string>& items) override
    {
        listbox_.set("textContent", val(""));
        for (const auto& item : items) {
            val option = createElement("li");
            markOption(option);
            option.set("textContent", toPage(item));
            listbox_.call<void>("appendChild", option);
        }
        nameOptions(listbox_);
    }
    void select(int index) override { pageForms().call<void>("markOption", named_, listbox_, val(index), val(true)); }
    void setText(const std::string& text) override { writeEarlyTextKept(named_, text); }
    std::string text() const override { return fromPage(named_["value"]); }
    void highlight(int index) override
    {
        pageForms().call<void>("markOption", named_, listbox_, val(index), val(false));
    }

private:
    void takeOver(val existing) override
    {
        moveOuterTo(existing["parentElement"]);
        arrow_ = outer_.call<val>("querySelector", val("button"));
        listbox_ = outer_.call<val>("querySelector", val("[role=listbox]"));
        named_ = std::move(existing);
    }
    void wire() override { pageForms().call<void>("wireComboBox", named_, arrow_, listbox_, val(reportedAs_)); }

    val arrow_;
    val listbox_;
    int reportedAs_ = 0;
};

class WebButton final : public WebPeer<ButtonPeer> {
public:
    explicit WebButton(val parent) : WebPeer(createElement("button"), val::null())
    {
        named_ = outer_;
        outer_.set("type", val("button"));
        reportedAs_ = listen([this](Input input, int) {
            if (input == Input::Clicked && onClicked)
                onClicked();
        });
        attach(std::move(parent));
    }

    void setCaption(const std::string& caption) override { writeIfChanged(outer_, "textContent", caption); }

private:
    void wire() override { pageForms().call<void>("wireButton", outer_, val(reportedAs_)); }

    int reportedAs_ = 0;
};

// A fieldset named by its legend. The legend and the frame are drawn where
// a desktop group box has them; the controls inside are placed from the
// group's top left corner.
class WebGroupBox final : public WebPeer<GroupBoxPeer>, public WebContainer {
public:
    explicit WebGroupBox(val parent) : WebPeer(createElement("fieldset"), val::null()), legend_(createElement("legend"))
    {
        named_ = outer_;
        val frame = createElement("div", "alakzat-frame");
        frame.call<void>("setAttribute", val("aria-hidden"), val("true"));
        outer_.call<void>("append", legend_, frame); // a fieldset's legend is its first child
        attach(std::move(parent));
    }

    void setCaption(const std::string& caption) override { writeIfChanged(legend_, "textContent", caption); }
    val containerElement() const override { return outer_; }

private:
    void takeOver(val existing) override
    {
        WebPeer::takeOver(existing);
        legend_ = outer_.call<val>("querySelector", val("legend"));
    }

    val legend_;
};

} // namespace

std::unique_ptr<LabelPeer> createLabel(ContainerPeer& parent) { return std::make_unique<WebLabel>(containerOf(parent)); }
std::unique_ptr<EditPeer> createEdit(ContainerPeer& parent) { return std::make_unique<WebEdit>(containerOf(parent)); }
std::unique_ptr<ComboBoxPeer> createComboBox(ContainerPeer& parent)
{
    return std::make_unique<WebComboBox>(containerOf(parent));
}
std::unique_ptr<ButtonPeer> createButton(ContainerPeer& parent)
{
    return std::make_unique<WebButton>(containerOf(parent));
}
std::unique_ptr<GroupBoxPeer> createGroupBox(ContainerPeer& parent)
{
    return std::make_unique<WebGroupBox>(containerOf(parent));
}

} // namespace forms::backend
