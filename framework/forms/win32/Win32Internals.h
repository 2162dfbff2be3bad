#pragma once

// What the Win32 backend's peers and its toolkit share, within the backend.

#include "framework/forms/backend/Peers.h"

#include <windows.h>

#include <string>

namespace forms::backend::win32 {

// The window class of every form, registered with the first one.
extern const wchar_t formWindowClass[];

// The forms' top-level windows, for the event loop and the message boxes.
void formWindowCreated(HWND window);
void formWindowDestroyed(HWND window);
bool isFormWindow(HWND window);
// Ends the event loop once no form window is on the screen any more.
void quitUnlessAFormIsShown();

// The window's pixels per inch: its monitor's where the system tells them
// per window, else the system's.
UINT dpiOf(HWND window);
int scaled(int pixelsAt96, UINT dpi);
// The frame around a client area of the given size, at the given DPI.
RECT outerRect(const RECT& client, DWORD style, DWORD exStyle, UINT dpi);
int systemMetric(int index, UINT dpi);

// The user's "Make text bigger" (Settings, Accessibility, Text size), in
// percent: 100 to 225, and 100 where it was never set.
UINT textScalePercent();

// The program's icon from its resources at a size in pixels; null when the
// program has none. The caller destroys it.
HICON loadProgramIcon(int size);

} // namespace forms::backend::win32
