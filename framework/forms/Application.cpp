#include "framework/forms/Application.h"

#include "framework/forms/MessageBox.h"
#include "framework/forms/backend/Toolkit.h"
#include "framework/runtime/Exceptions.h"

namespace {

// The application object, built before main and destroyed at exit only when
// neither the event loop nor a handler runs: a toolkit may call exit() from
// inside its loop (Qt does when the display goes away), and destroying the
// forms and the toolkit then would pull them from under the frames still
// using them. Left alone, they stay reachable through this object until the
// process ends, as a toolkit's own objects on main's stack would.
union LastingApplication {
    LastingApplication() : application() {}
    ~LastingApplication()
    {
        if (!application.running())
            application.~TApplication();
    }
    TApplication application;
};

LastingApplication theApplication;

// Counts one level of the event loop or of a handler while it lasts.
class Running {
public:
    explicit Running(int& depth) : depth_(depth) { ++depth_; }
    ~Running() { --depth_; }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

private:
    int& depth_;
};

} // namespace

TApplication* const Application = &theApplication.application;

std::string errorReportText(const std::string& message)
{
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        return message + ".";
    return message;
}

TApplication::TApplication() : Title(forms::backend::programName()) {}

TApplication::~TApplication() { shutDown(); }

void TApplication::Initialize()
{
    if (!forms::backend::toolkitStarted())
        forms::backend::startToolkit(Title);
}

void TApplication::Run()
{
    Initialize();
    if (showMainForm_) {
        showMainForm_();
        const Running loop(runningDepth_);
        forms::backend::runEventLoop();
    }
    shutDown();
}

void TApplication::shutDown()
{
    DestroyComponents();
    if (forms::backend::toolkitStarted())
        forms::backend::stopToolkit();
}

void TApplication::ComponentRemoved(TComponent* component)
{
    if (component == mainFormComponent_) {
        MainForm = nullptr;
        mainFormComponent_ = nullptr;
        showMainForm_ = nullptr;
    }
}

void TApplication::ShowException(const std::exception& error)
{
    // Our own errors by their Message: what() ends at the first NUL, and a
    // message may name a pasted text that holds one.
    const auto* own = dynamic_cast<const Exception*>(&error);
    presentMessageBox({Title, errorReportText(own ? own->Message : error.what()), MessageBoxIcon::Error});
}

void TApplication::runHandler(const std::function<void()>& handler) noexcept
{
    const Running running(runningDepth_);
    try {
        try {
            handler();
        } catch (const std::exception& error) {
            ShowException(error);
        } catch (...) {
            ShowException(Exception("Unknown exception"));
        }
    } catch (...) {
        // The report itself failed (out of memory); there is no one left to
        // tell, and the event loop must go on.
    }
}
