#pragma once

// The Win32 windows behind the forms library's controls and forms, for the
// Win32 backend's own code and for tests that drive them with messages.

#include <windows.h>

class TControl;
class TForm;

HWND windowOf(const TControl& control);
HWND windowOf(const TForm& form);
