// The forms library's controls drawn as elements of the page, through
// embind's emscripten::val. Each control's main element has the control's
// name as its id; what the user does comes back through alakzat_forms_event.

#include "framework/forms/web/WebPeers.h"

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

void placeElement(val& element, const Bounds& b)
{
    val style = element["style"];
    style.set("left", val(std::to_string(b.left) + "px"));
    style.set("top", val(std::to_string(b.top) + "px"));
    style.set("width", val(std::to_string(b.width) + "px"));
    style.set("height", val(std::to_string(b.height) + "px"));
}

val containerOf(ContainerPeer& parent) { return dynamic_cast<WebContainer&>(parent).containerElement(); }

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

    void setName(const std::string& name) override { named_.set("id", val(name)); }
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
};

// A div while it names no control, a <label for> once it names one. One
// that announces its changes is a polite live region: the browser has a
// new text read out once it has settled.
class WebLabel final : public WebPeer<LabelPeer> {
public:
    explicit WebLabel(val parent) : WebPeer(createElement("div", "alakzat-label"), val::null())
    {
        named_ = outer_;
        parent.call<void>("appendChild", outer_);
    }

    void setCaption(const std::string& caption) override { outer_.set("textContent", val(caption)); }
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
    void setAnnouncesChanges(bool announces) override
    {
        if (announces)
            outer_.call<void>("setAttribute", val("role"), val("status"));
        else
            outer_.call<void>("removeAttribute", val("role"));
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
        parent.call<void>("appendChild", outer_);
    }

    void setText(const std::string& text) override { named_.set("value", val(text)); }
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
        parent.call<void>("appendChild", outer_);

        const int id = listen([this](Input input, int index) {
            if (input == Input::Picked && onPicked)
                onPicked(index);
            else if (input == Input::Edited && onEdited)
                onEdited();
        });
        pageForms().call<void>("wireComboBox", named_, arrow_, listbox_, val(id));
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
    void setText(const std::string& text) override { named_.set("value", val(text)); }
    std::string text() const override { return named_["value"].as<std::string>(); }
    void highlight(int index) override
    {
        pageForms().call<void>("markOption", named_, listbox_, val(index), val(false));
    }

private:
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
};

class WebButton final : public WebPeer<ButtonPeer> {
public:
    explicit WebButton(val parent) : WebPeer(createElement("button"), val::null())
    {
        named_ = outer_;
        outer_.set("type", val("button"));
        parent.call<void>("appendChild", outer_);
        const int id = listen([this](Input input, int) {
            if (input == Input::Clicked && onClicked)
                onClicked();
        });
        pageForms().call<void>("wireButton", outer_, val(id));
    }

    void setCaption(const std::string& caption) override { outer_.set("textContent", val(caption)); }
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
        parent.call<void>("appendChild", outer_);
    }

    void setCaption(const std::string& caption) override { legend_.set("textContent", val(caption)); }
    val containerElement() const override { return outer_; }

private:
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
        pageForms().call<val>("mountPoint").call<void>("appendChild", window_);
    }
    ~WebWindow() override { window_.call<void>("remove"); }

    void setName(const std::string& name) override
    {
        window_.set("id", val(name));
        caption_.set("id", val(name + "-caption"));
        window_.call<void>("setAttribute", val("aria-labelledby"), val(name + "-caption"));
    }
    void setCaption(const std::string& caption) override { caption_.set("textContent", val(caption)); }
    void setBounds(const Bounds& b) override
    {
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
        val icon = document().call<val>("querySelector", val("link[rel=\"icon\"]"));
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
        // turn. Placed absolutely, nothing moves on the screen.
        val moved = val::array();
        for (ControlPeer* peer : order) {
            val element = dynamic_cast<WebElementHolder&>(*peer).outerElement();
            while (!element.isNull() && !element.strictlyEquals(client_)) {
                val parent = element["parentNode"];
                if (!moved.call<bool>("includes", element)) {
                    parent.call<void>("appendChild", element);
                    moved.call<void>("push", element);
                }
                element = parent;
            }
        }
    }
    void show(ControlPeer* firstFocus) override
    {
        window_.set("hidden", val(false));
        if (shown_)
            return;
        shown_ = true;
        if (firstFocus)
            dynamic_cast<WebElementHolder&>(*firstFocus).namedElement().call<void>("focus");
    }
    void close() override { window_.set("hidden", val(true)); }

    val containerElement() const override { return client_; }

private:
    val window_;
    val caption_;
    val client_;
    bool shown_ = false;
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
