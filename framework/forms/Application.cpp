#include "framework/forms/Application.h"

#include "framework/forms/Accessibility.h"
#include "framework/forms/Dialogs.h"
#include "framework/forms/Forms.h"
#include "framework/forms/QtText.h"
#include "framework/runtime/Exceptions.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <algorithm>
#include <unistd.h>

namespace {

// Plain readlink: std::filesystem would page in much of its library code
// for this one name, before anything else the program does.
std::string programFileName()
{
    std::string path(256, '\0');
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
        if (length < 0)
            return "alakzat";
        if (static_cast<std::size_t>(length) < path.size()) {
            path.resize(static_cast<std::size_t>(length));
            return path.substr(path.find_last_of('/') + 1);
        }
        path.resize(2 * path.size());
    }
}

TApplication theApplication;

} // namespace

TApplication* const Application = &theApplication;

std::string errorReportText(const std::string& message)
{
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        return message + ".";
    return message;
}

TApplication::TApplication() : Title(programFileName()) {}

TApplication::~TApplication() { shutDown(); }

void TApplication::Initialize()
{
    if (qtApplication_)
        return;
    // The toolkit gets the program's name and nothing else of the command line.
    static std::string name = Title;
    static int argc = 1;
    static char* argv[] = {name.data(), nullptr};
    qtApplication_ = std::make_unique<QApplication>(argc, argv);
    // Desktops match the window to the program's desktop entry by this name.
    QGuiApplication::setDesktopFileName(toQt(name));
    installAccessibility();

    // The toolkit's own texts (buttons of a message box, a text field's
    // menu) in the programs' language, whatever the user's. Here, before any
    // widget exists, it costs a tenth of a millisecond; installed once the
    // window is up it would make every widget retranslate and repaint.
    auto* translator = new QTranslator(qtApplication_.get());
    if (translator->load(QLocale(QLocale::Hungarian), "qtbase", "_",
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
}

void TApplication::Run()
{
    Initialize();
    if (MainForm) {
        MainForm->Show();
        QApplication::exec();
    }
    shutDown();
}

void TApplication::shutDown()
{
    // Forms remove themselves from the list as they go.
    while (!forms_.empty())
        delete forms_.back();
    MainForm = nullptr;
    qtApplication_.reset();
}

void TApplication::adopt(TForm* form)
{
    forms_.push_back(form);
    if (!MainForm)
        MainForm = form;
}

void TApplication::forget(TForm* form)
{
    forms_.erase(std::remove(forms_.begin(), forms_.end(), form), forms_.end());
    if (MainForm == form)
        MainForm = nullptr;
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
    try {
        try {
            handler();
        } catch (const std::exception& error) {
            HandleException(error);
        } catch (...) {
            HandleException(Exception("Unknown exception"));
        }
    } catch (...) {
        // The report itself failed (out of memory); there is no one left to
        // tell, and the event loop must go on.
    }
}
