#pragma once

// How the Win32 backend's peers hand out their window handles, within the
// backend and to its tests.

#include <windows.h>

namespace forms::backend::win32 {

class WindowHandleHolder {
public:
    virtual ~WindowHandleHolder() = default;
    // Null once the window is gone.
    virtual HWND handle() const = 0;
};

} // namespace forms::backend::win32
