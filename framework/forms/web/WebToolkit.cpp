// The page under the forms library: the program's name, the event loop that
// is the browser's own, and the modal message box.

#include "framework/forms/backend/Toolkit.h"
#include "framework/forms/web/WebPeers.h"

#include <emscripten/emscripten.h>
#include <emscripten/val.h>

#include <cstdio>

using emscripten::val;

namespace {

bool started = false;

// Suspends the program (Asyncify) until the open box is closed; the page
// goes on meanwhile, and keeps all other input from the program.
EM_ASYNC_JS(void, waitUntilMessageBoxClosed, (), { await Module['alakzatForms']['whenMessageBoxClosed'](); });

// Writes the program's name into the buffer, as much as fits; returns its
// length in bytes. Plain EM_JS: the application object asks for the name
// while static objects are made, before embind knows its types.
EM_JS(int, pageProgramName, (char* buffer, int size), {
    const name = Module['alakzatForms']['programName']();
    stringToUTF8(name, buffer, size);
    return lengthBytesUTF8(name);
});

} // namespace

namespace forms::backend {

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
    val::global("document").set("title", val(programName));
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
    pageForms().call<void>("openMessageBox", val(content.caption), val(content.text),
                           val(content.icon == MessageBoxIcon::Error));
    waitUntilMessageBoxClosed();
}

} // namespace forms::backend
