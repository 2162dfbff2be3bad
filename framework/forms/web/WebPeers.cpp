// The forms library's controls drawn as elements of the page, through
// embind's emscripten::val. Each control's main element has the control's
// name as its id; what the user does comes back through alakzat_forms_event.

#include "framework/forms/web/WebPeers.h"

#include "framework/forms/backend/Toolkit.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <unordered_map>

using emscripten::val;

namespace forms::backend {

val pageForms() { return val::module_property("alakzatForms"); }

namespace {

// The kinds of input forms.js reports.
enum class Input { Picked = 0, Edited = 1, Clicked = 2 };

// The peers that the page may report input to, by the number it knows them by.
class InputTargets {
public:
    using Handler = std::function<void(Input, int)>;

    int add(Handler handler)
    {
        const int id = nextId_++;
        handlers_.emplace(id, std::move(handler));
        return id;
    }
    void remove(int id) { handlers_.erase(id); }
    void deliver(int id, Input input, int index) const
    {
        // A copy: the answer may destroy the peer, and its handler with it.
        const auto found = handlers_.find(id);
        if (found == handlers_.end())
            return;
        const Handler handler = found->second;
        handler(input, index);
    }

private:
    std::unordered_map<int, Handler> handlers_;
    int nextId_ = 1;
};

InputTargets& inputTargets()
{
    static InputTargets targets;
    return targets;
}

val document() { return val::global("document"); }

// Texts reach the page as std::string, which embind reads as UTF-8; a val
// made from a char pointer reads its bytes as Latin-1, so only ASCII names
// (tags, attributes) go that way.

val createElement(const char* tag, const char* className = nullptr)
{
    val element = document().call<val>("createElement", val(tag));
    if (className)
        element.set("className", val(className));
    return element;
}

// A text or value written only when it changes: the same text written
// again is a new text node, which the browser paints anew, and a window
// taken over from the page would be drawn a second time.
void writeIfChanged(val& element, const char* property, const std::string& text)
{
    if (element[property].as<std::string>() != text)
        element.set(property, val(text));
}

void placeElement(val& element, const Bounds& b)
{
    val style = element["style"];
    style.set("left", val(std::to_string(b.left) + "px"));
    style.set("top", val(std::to_string(b.top) + "px"));
    style.set("width", val(std::to_string(b.width) + "px"));
    style.set("height", val(std::to_string(b.height) + "px"));
    // Where the window reflows into one column, its controls come in the
    // order of their places: by row, then from the left. Kept under a
    // million, which browsers write out exactly.
    style.set("order", val(std::to_string(b.top * 1000 + std::clamp(b.left, 0, 999))));
}

val containerOf(ContainerPeer& parent) { return dynamic_cast<WebContainer&>(parent).containerElement(); }

// A page may hold the window as it is first drawn, made from the same
// definition by this backend when the site was built: its elements are
// taken over by their ids (the controls' names) instead of being put in
// anew. A control made inside such a window waits for its name; until the
// window is shown, the page keeps it inert.
constexpr const char* prerenderedMark = "data-alakzat-prerendered";

bool insidePrerendered(const val& parent)
{
    return !parent.call<val>("closest", val(std::string("[") + prerenderedMark + "]")).isNull();
}

// The prerendered element of that id, if the page has one.
val prerenderedElement(const std::string& id)
{
    val element = document().call<val>("getElementById", val(id));
    if (element.isNull() || !insidePrerendered(element))
        return val::null();
    return element;
}

// What every DOM control peer shares. Its elements leave the page with it.
template <class Interface>
class WebPeer : public Interface, public WebElementHolder {
public:
    WebPeer(val outer, val named) : outer_(std::move(outer)), named_(std::move(named)) {}
    ~WebPeer() override
    {
        if (inputId_)
            inputTargets().remove(inputId_);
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
        named_.set("id", val(name));
    }
    void setBounds(const Bounds& b) override { placeElement(outer_, b); }
    void setVisible(bool visible) override { outer_.set("hidden", val(!visible)); }
    void setAccessibleName(const std::string& name) override
    {
        if (name.empty())
            named_.call<void>("removeAttribute", val("aria-label"));
        else
            named_.call<void>("setAttribute", val("aria-label"), val(name));
    }
    void silence() override
    {
        if (inputId_)
            inputTargets().remove(inputId_);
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
    int listen(InputTargets::Handler handler)
    {
        inputId_ = inputTargets().add(std::move(handler));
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

// A div while it names no control, a polite live region: a text the program
// changes is read out when it does. A <label for> once it names a control.
class WebLabel final : public WebPeer<LabelPeer> {
public:
    explicit WebLabel(val parent) : WebPeer(createElement("div", "alakzat-label"), val::null())
    {
        named_ = outer_;
        outer_.call<void>("setAttribute", val("role"), val("status"));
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
        if (outer_["tagName"].as<std::string>() != "LABEL") {
            replaceNamed(pageForms().call<val>("retag", outer_, val("label")));
            outer_.call<void>("removeAttribute", val("role"));
        }
        const val target = dynamic_cast<WebElementHolder&>(*control).namedElement();
        outer_.set("htmlFor", target["id"]);
    }
};

class WebEdit final : public WebPeer<EditPeer> {
public:
    explicit WebEdit(val parent) : WebPeer(createElement("input"), val::null())
    {
        named_ = outer_;
        outer_.set("type", val("text"));
        // A field holds as much as a desktop one does.
        outer_.set("maxLength", val(fieldCapacity));
        outer_.set("autocomplete", val("off"));
        outer_.set("spellcheck", val(false));
        attach(std::move(parent));
    }

    void setText(const std::string& text) override { writeIfChanged(named_, "value", text); }
    std::string text() const override { return named_["value"].as<std::string>(); }
};

class WebComboBox final : public WebPeer<ComboBoxPeer> {
public:
    explicit WebComboBox(val parent)
        : WebPeer(createElement("div", "alakzat-combo"), createElement("input")),
          arrow_(createElement("button", "alakzat-arrow")),
          listbox_(createElement("ul", "alakzat-listbox"))
    {
        named_.set("type", val("text"));
        named_.set("maxLength", val(fieldCapacity));
        named_.set("autocomplete", val("off"));
        named_.set("spellcheck", val(false));
        named_.call<void>("setAttribute", val("role"), val("combobox"));
        named_.call<void>("setAttribute", val("aria-autocomplete"), val("none"));
        named_.call<void>("setAttribute", val("aria-expanded"), val("false"));
        arrow_.set("type", val("button"));
        arrow_.set("tabIndex", val(-1));
        arrow_.set("textContent", val(std::string("\u25BC")));
        // In the programs' language, as the rest of the window.
        arrow_.call<void>("setAttribute", val("aria-label"), val(std::string("Lista megnyitása")));
        arrow_.call<void>("setAttribute", val("aria-expanded"), val("false"));
        listbox_.call<void>("setAttribute", val("role"), val("listbox"));
        listbox_.set("hidden", val(true));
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
        listbox_.set("id", val(name + "-list"));
        named_.call<void>("setAttribute", val("aria-controls"), val(name + "-list"));
        arrow_.call<void>("setAttribute", val("aria-controls"), val(name + "-list"));
        renameOptions();
    }
    void setAccessibleName(const std::string& name) override
    {
        WebPeer::setAccessibleName(name);
        if (!name.empty())
            listbox_.call<void>("setAttribute", val("aria-label"), val(name));
    }
    void setItems(const std::vector<std::string>& items) override
    {
        listbox_.set("textContent", val(""));
        for (const auto& item : items) {
            val option = createElement("li");
            option.call<void>("setAttribute", val("role"), val("option"));
            option.call<void>("setAttribute", val("aria-selected"), val("false"));
            option.set("textContent", val(item));
            listbox_.call<void>("appendChild", option);
        }
        renameOptions();
    }
    void select(int index) override { pageForms().call<void>("markOption", named_, listbox_, val(index), val(true)); }
    void setText(const std::string& text) override { writeIfChanged(named_, "value", text); }
    std::string text() const override { return named_["value"].as<std::string>(); }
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

    void renameOptions()
    {
        const std::string list = listbox_["id"].as<std::string>();
        val options = listbox_["children"];
        const int count = options["length"].as<int>();
        for (int i = 0; i < count; ++i)
            options[i].set("id", val(list + "-" + std::to_string(i)));
    }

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
    explicit WebGroupBox(val parent)
        : WebPeer(createElement("fieldset"), val::null()), legend_(createElement("legend"))
    {
        named_ = outer_;
        val frame = createElement("div", "alakzat-frame");
        frame.call<void>("setAttribute", val("aria-hidden"), val("true"));
        outer_.call<void>("append", frame, legend_); // the legend over the frame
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

// The definition's font where the machine has it, else metric-close local
// families; nothing is fetched.
std::string fontFamiliesOf(const FontDefinition& font)
{
    std::string families;
    if (!font.name.empty())
        families = "\"" + font.name + "\", ";
    return families + "\"Liberation Sans\", Arimo, Arial, Helvetica, sans-serif";
}

class WebWindow final : public WindowPeer, public WebContainer {
public:
    WebWindow()
        : window_(createElement("section", "alakzat-window")),
          caption_(createElement("div", "alakzat-caption")),
          client_(createElement("div", "alakzat-client"))
    {
        window_.call<void>("append", caption_, client_);
        window_.set("hidden", val(true));
        const val mount = pageForms().call<val>("mountPoint");
        const std::string prerendered = std::string(":scope > [") + prerenderedMark + "]";
        if (mount.call<val>("querySelector", val(prerendered)).isNull())
            mount.call<void>("appendChild", window_);
        else
            waitingForName_ = true;
    }
    ~WebWindow() override { window_.call<void>("remove"); }

    void setName(const std::string& name) override
    {
        if (waitingForName_) {
            waitingForName_ = false;
            val existing = prerenderedElement(name);
            if (existing.isNull()) {
                pageForms().call<val>("mountPoint").call<void>("appendChild", window_);
            } else {
                window_ = existing;
                caption_ = existing.call<val>("querySelector", val(".alakzat-caption"));
                client_ = existing.call<val>("querySelector", val(".alakzat-client"));
            }
        }
        window_.set("id", val(name));
        caption_.set("id", val(name + "-caption"));
    }
    // Named by its caption and the program's name: a page may show the
    // windows of both programs, each with the same caption.
    void setCaption(const std::string& caption) override
    {
        writeIfChanged(caption_, "textContent", caption);
        window_.call<void>("setAttribute", val("aria-label"), val(caption + " \u2013 " + programName()));
    }
    void setBounds(const Bounds& b) override
    {
        pageForms().call<void>("watchReflow", window_, val(b.width));
        val style = window_["style"];
        style.set("width", val(std::to_string(b.width) + "px"));
        style.set("height", val(std::to_string(b.height) + "px"));
        val client = client_["style"];
        // The page draws the frame (forms.js's style) with the same metrics.
        const ClientSize size = clientSize(b.width, b.height);
        client.set("width", val(std::to_string(std::max(0, size.width)) + "px"));
        client.set("height", val(std::to_string(std::max(0, size.height)) + "px"));
    }
    void setFont(const FontDefinition& font) override
    {
        const std::string size = std::to_string(std::max(1, std::abs(font.height))) + "px";
        pageForms().call<void>("installStyle", val(fontFamiliesOf(font)), val(size));
    }
    void setIcon(const std::string& svg) override
    {
        // A page's own icon stays: its policy allows no data: image.
        val icon = document().call<val>("querySelector", val("link[rel=\"icon\"]"));
        if (!icon.isNull() && !icon.call<val>("getAttribute", val("href")).isNull())
            return;
        if (icon.isNull()) {
            icon = createElement("link");
            icon.set("rel", val("icon"));
            document()["head"].call<void>("appendChild", icon);
        }
        icon.set("type", val("image/svg+xml"));
        icon.set("href", val("data:image/svg+xml," + val::global("encodeURIComponent")(val(svg)).as<std::string>()));
    }
    void setTabOrder(const std::vector<ControlPeer*>& order) override
    {
        // Tab walks the page in document order: each control, and each
        // group holding one, moves behind its siblings in the tab order's
        // turn. Placed absolutely, nothing moves on the screen. A parent
        // whose children stand so already (a window taken over from the
        // page) is left alone: a moved element is drawn anew.
        val moved = val::array();
        val parents = val::array();
        val turns = val::array(); // per parent, its children in their turn
        for (ControlPeer* peer : order) {
            val element = dynamic_cast<WebElementHolder&>(*peer).outerElement();
            while (!element.isNull() && !element.strictlyEquals(client_)) {
                val parent = element["parentNode"];
                if (!moved.call<bool>("includes", element)) {
                    moved.call<void>("push", element);
                    int at = parents.call<int>("indexOf", parent);
                    if (at < 0) {
                        at = parents["length"].as<int>();
                        parents.call<void>("push", parent);
                        turns.call<void>("push", val::array());
                    }
                    turns[at].call<void>("push", element);
                }
                element = parent;
            }
        }
        for (int i = 0; i < parents["length"].as<int>(); ++i)
            pageForms().call<void>("putLast", parents[i], turns[i]);
    }
    void show(ControlPeer* firstFocus) override
    {
        window_.set("hidden", val(false));
        if (shown_)
            return;
        shown_ = true;
        // Taken over: the window answers from now on.
        window_.call<void>("removeAttribute", val(prerenderedMark));
        window_.call<void>("removeAttribute", val("inert"));
        pageForms().call<void>("fitLabels", client_);
        if (firstFocus)
            pageForms().call<void>("focusAtStart", dynamic_cast<WebElementHolder&>(*firstFocus).namedElement());
    }
    void close() override { window_.set("hidden", val(true)); }

    val containerElement() const override { return client_; }

private:
    val window_;
    val caption_;
    val client_;
    bool shown_ = false;
    bool waitingForName_ = false; // a prerendered window is in the page
};

} // namespace

std::unique_ptr<WindowPeer> createWindow() { return std::make_unique<WebWindow>(); }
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

// The page's one way into the program: forms.js reports the user's input
// here, as the peer's number, the kind of input and an item's index. The
// controls' callbacks run their answers through the application, which
// catches what they throw; nothing else may throw into JavaScript either.
extern "C" EMSCRIPTEN_KEEPALIVE void alakzat_forms_event(int peer, int input, int index) noexcept
{
    try {
        forms::backend::inputTargets().deliver(peer, static_cast<forms::backend::Input>(input), index);
    } catch (...) {
        // A callback outside runHandler failed (out of memory); the page
        // goes on.
    }
}
