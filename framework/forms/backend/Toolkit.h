#pragma once

// The toolkit underneath a backend: starting it, its event loop, its modal
// message box.

#include "framework/forms/MessageBox.h"

#include <string>

namespace forms::backend {

// The name the program is known by: its file name, without an extension.
std::string programName();

// Starts the toolkit, giving it the program's name and nothing of the
// command line. Does nothing when it runs already.
void startToolkit(const std::string& programName);
bool toolkitStarted();

// Processes events until the last window is closed.
void runEventLoop();

// Stops the toolkit; its windows must be gone.
void stopToolkit();

// A modal box owned by the active window; returns once the user closed it.
void showMessageBox(const MessageBoxContent& content);

} // namespace forms::backend
