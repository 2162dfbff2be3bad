// Qt's application object, event loop and message box under the forms
// library.

#include "framework/forms/backend/Toolkit.h"
#include "framework/forms/qt/QtAccessibility.h"
#include "framework/forms/qt/QtText.h"
#include "framework/forms/qt/QtTextScale.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QTranslator>

#include <cstdio>
#include <unistd.h>

namespace forms::backend {
namespace {

// A plain pointer, deleted by stopToolkit alone: Qt calls exit() from inside
// its event loop when the display connection breaks, and a static owner
// would then destroy the application under the loop that still runs it.
QApplication* application = nullptr;

} // namespace

// Plain readlink: std::filesystem would page in much of its library code
// for this one name, before anything else the program does.
std::string programName()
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

void startToolkit(const std::string& programName)
{
    if (application)
        return;
    // The toolkit gets the program's name and nothing else of the command line.
    static std::string name = programName;
    static int argc = 1;
    static char* argv[] = {name.data(), nullptr};
    application = new QApplication(argc, argv);
    // Desktops match the window to the program's desktop entry by this name.
    QGuiApplication::setDesktopFileName(toQt(name));
    installAccessibility();
    (new TextScale(application))->follow();

    // The toolkit's own texts (buttons of a message box, a text field's
    // menu) in the programs' language, whatever the user's. Here, before any
    // widget exists, it costs a tenth of a millisecond; installed once the
    // window is up it would make every widget retranslate and repaint.
    auto* translator = new QTranslator(application);
    if (translator->load(QLocale(QLocale::Hungarian), "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
}

bool toolkitStarted() { return application != nullptr; }

void runEventLoop() { QApplication::exec(); }

void stopToolkit()
{
    delete application;
    application = nullptr;
}

void showMessageBox(const MessageBoxContent& content)
{
    if (!QApplication::instance()) {
        std::fprintf(stderr, "%s: %s\n", content.caption.c_str(), content.text.c_str());
        return;
    }
    const QPointer<QWidget> owner = QApplication::activeWindow();
    QMessageBox box(content.icon == MessageBoxIcon::Error ? QMessageBox::Critical : QMessageBox::NoIcon,
                    toQt(content.caption), toQt(fitForABox(content.text)), QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    if (textScale() != 1.0)
        box.setFont(scaledFont(box.font(), textScale()));
    readTextWithButton(box, box.button(QMessageBox::Ok));
    box.exec();
    // Without a window manager no one hands the focus back, and the keyboard
    // would reach no control.
    if (owner)
        owner->activateWindow();
}

} // namespace forms::backend
