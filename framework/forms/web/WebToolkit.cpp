// The page under the forms library: the program's name, the event loop that
// is the browser's own and the input it reports, and the modal message box.

#include "framework/forms/backend/Toolkit.h"
#include "framework/forms/web/WebPeers.h"

#include <emscripten/emscripten.h>
#include <emscripten/val.h>

#include <cstdio>
#include <unordered_map>

using emscripten::val;

namespace {

bool started = false;

// Suspends the program (Asyncify) until the open box is closed; the page
// goes on meanwhile, and keeps all other input from the program.
EM_ASYNC_JS(void, waitUntilMessageBoxClosed, (), { await Module['alakzatForms']['whenMessageBoxClosed'](); });

// Writes the program's name into the buffer, as much as fits; returns its
// length in bytes. Plain EM_JS: the application object asks for the name
// while static objects are made, before embind knows its types.
// JavaScript, which the C++ formatter must not touch.
// clang-format off
EM_JS(int, pageProgramName, (char* buffer, int size), {
    const name = Module['alakzatForms']['programName']();
    stringToUTF8(name, buffer, size);
    return lengthBytesUTF8(name);
});
// clang-format on

} // namespace

namespace forms::backend {
namespace {

// The peers that the page may report input to, by the number it knows them by.
class InputTargets {
public:
    int add(InputHandler handler)
    {
        const int id = nextId_++;
        handlers_.emplace(id, std::move(handler));
        return id;
    }
    void remove(int id) { handlers_.erase(id); }
    // A copy: the answer may destroy the peer, and its handler with it.
    InputHandler handlerOf(int id) const
    {
        const auto found = handlers_.find(id);
        return found == handlers_.end() ? InputHandler() : found->second;
    }

private:
    std::unordered_map<int, InputHandler> handlers_;
    int nextId_ = 1;
};

InputTargets& inputTargets()
{
    static InputTargets targets;
    return targets;
}

} // namespace

val pageForms() { return val::module_property("alakzatForms"); }

int listenForInput(InputHandler handler) { return inputTargets().add(std::move(handler)); }
void forgetInput(int id) { inputTargets().remove(id); }

std::string programName()
{
    std::string name(64, '\0');
    for (;;) {
        const int length = pageProgramName(name.data(), static_cast<int>(name.size()));
        if (length < static_cast<int>(name.size())) {
            name.resize(static_cast<std::size_t>(length));
            return name;
        }
        name.resize(2 * name.size());
    }
}

void startToolkit(const std::string& programName)
{
    if (started)
        return;
    started = true;
    document().set("title", toPage(programName));
}

bool toolkitStarted() { return started; }

// The browser runs the events: the program returns to it and stays alive,
// its form on the page. This never returns, so the application does not
// take the form down behind it.
void runEventLoop() { emscripten_exit_with_live_runtime(); }

void stopToolkit() { started = false; }

void showMessageBox(const MessageBoxContent& content)
{
    if (!started) {
        std::fprintf(stderr, "%s: %s\n", content.caption.c_str(), content.text.c_str());
        return;
    }
    pageForms().call<void>("openMessageBox", toPage(content.caption), toPage(content.text),
                           val(content.icon == MessageBoxIcon::Error));
    waitUntilMessageBoxClosed();
}

} // namespace forms::backend

// The page's one way into the program: forms.js reports the user's input
// here, as the peer's number, the kind of input and an item's index. The
// controls' callbacks run their answers through the application, which
// catches what they throw; nothing else may throw into JavaScript either.
// The handler is called here, not in a helper that one compiler inlines and
// another does not: this function is the first one in asyncify-only.json.
extern "C" EMSCRIPTEN_KEEPALIVE void alakzat_forms_event(int peer, int input, int index) noexcept
{
    try {
        const forms::backend::InputHandler handler = forms::backend::inputTargets().handlerOf(peer);
        if (handler)
            handler(static_cast<forms::backend::Input>(input), index);
    } catch (...) {
        // A callback outside runHandler failed (out of memory); the page
        // goes on.
    }
}
