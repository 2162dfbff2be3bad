// The forms library's window drawn as a framed box in the page: its frame,
// font, icon and tab order, and the window a prerendered page holds.

#include "framework/forms/web/WebAccessibility.h"
#include "framework/forms/web/WebPeers.h"
#include "framework/forms/web/WebText.h"

#include "framework/forms/backend/Toolkit.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using emscripten::val;

namespace forms::backend {
namespace {

// The definition's font where the machine has it, else metric-close local
// families; nothing is fetched.
std::string fontFamiliesOf(const FontDefinition& font)
{
    std::string families;
    if (!font.name.empty())
        families = "\"" + font.name + "\", ";
    return families + "\"Liberation Sans\", Arimo, Arial, Helvetica, sans-serif";
}

// forms.css draws the frame with the metrics every backend gives a window,
// read from the root element as numbers of its --alakzat-px (a length
// there would be resolved at the root, unscaled); a prerendered page holds
// them in its style.
void publishFrameMetrics()
{
    val style = document()["documentElement"]["style"];
    style.call<void>("setProperty", val("--alakzat-frame-border"), val(std::to_string(frameBorder)));
    style.call<void>("setProperty", val("--alakzat-caption-height"), val(std::to_string(captionHeight)));
}

class WebWindow final : public WindowPeer, public WebContainer {
public:
    WebWindow()
        : window_(createElement("section", "alakzat-window")),
          caption_(createElement("div", "alakzat-caption")),
          client_(createElement("div", "alakzat-client"))
    {
        publishFrameMetrics();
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
            takeOverOrMount(name);
        }
        window_.set("id", toPage(name));
        caption_.set("id", toPage(name + "-caption"));
    }
    void setCaption(const std::string& caption) override
    {
        writeIfChanged(caption_, "textContent", caption);
        nameWindow(window_, caption, programName());
    }
    void setBounds(const Bounds& b) override
    {
        pageForms().call<void>("watchReflow", window_, val(b.width));
        val style = window_["style"];
        style.set("width", val(px(b.width)));
        style.set("height", val(px(b.height)));
        val client = client_["style"];
        const ClientSize size = clientSize(b.width, b.height);
        client.set("width", val(px(std::max(0, size.width))));
        client.set("height", val(px(std::max(0, size.height))));
    }
    void setFont(const FontDefinition& font) override
    {
        // In pixels at a 16 px default font: forms.css makes them relative.
        const int size = std::max(1, std::abs(font.height));
        pageForms().call<void>("installStyle", toPage(fontFamiliesOf(font)), val(size));
    }
    void setIcon(const IconDefinition& definition) override;
    void setTabOrder(const std::vector<ControlPeer*>& order) override;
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
        // What the user did before now reaches the program.
        pageForms().call<void>("started");
    }
    void close() override { window_.set("hidden", val(true)); }

    val containerElement() const override { return client_; }

private:
    // The page's window of that name becomes this one; without one, the
    // window made goes into the page.
    void takeOverOrMount(const std::string& name)
    {
        val existing = prerenderedElement(name);
        if (existing.isNull()) {
            pageForms().call<val>("mountPoint").call<void>("appendChild", window_);
            return;
        }
        window_ = existing;
        caption_ = existing.call<val>("querySelector", val(".alakzat-caption"));
        client_ = existing.call<val>("querySelector", val(".alakzat-client"));
    }

    val window_;
    val caption_;
    val client_;
    bool shown_ = false;
    bool waitingForName_ = false; // a prerendered window is in the page
};

void WebWindow::setIcon(const IconDefinition& definition)
{
    const std::string& svg = definition.svg;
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
    icon.set("href", toPage("data:image/svg+xml," + fromPage(val::global("encodeURIComponent")(toPage(svg)))));
}

// Tab walks the page in document order: each control, and each group
// holding one, moves behind its siblings in the tab order's turn. Placed
// absolutely, nothing moves on the screen. A parent whose children stand
// so already (a window taken over from the page) is left alone: a moved
// element is drawn anew.
void WebWindow::setTabOrder(const std::vector<ControlPeer*>& order)
{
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

} // namespace

std::unique_ptr<WindowPeer> createWindow() { return std::make_unique<WebWindow>(); }

} // namespace forms::backend
