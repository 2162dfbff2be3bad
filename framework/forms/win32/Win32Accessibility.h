#pragma once

// How screen readers see the forms library's controls on Windows, beyond
// what the system's controls give them: names for controls no label names,
// and live regions, through the system's annotation service (dynamic
// annotation, and UI Automation's live setting where the system has it).

#include <windows.h>

#include <string>

namespace forms::backend::win32 {

// What screen readers call a window that no label names; nothing where
// the system lacks the service.
void setAccessibleNameOf(HWND window, const std::wstring& name);
void clearAccessibleNameOf(HWND window);

// A label whose new text Narrator and NVDA read out wherever the focus is:
// a polite live region, announced once the answer to the user's input is
// done, however often its text changed meanwhile. A window that is not
// made yet (null) becomes one when it is.
class LiveRegion {
public:
    void set(HWND window, bool on);
    void created(HWND window) const;
    void textChanged(HWND window) const;
    // The window goes; it is a live region no more.
    void gone(HWND window) const;

private:
    bool on_ = false;
};

// Lets go of the annotation service and COM, which start when a screen
// reader first asks (see Win32Accessibility.cpp); with the toolkit.
void stopAccessibility();

} // namespace forms::backend::win32
