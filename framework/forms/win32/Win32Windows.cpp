/*
 * Finds the HWND behind a control or form by casting its peer to WindowHandleHolder; another peer
 * type throws std::bad_cast.
 */
#include "framework/forms/win32/Win32Windows.h"

#include "framework/forms/Controls.h"
#include "framework/forms/Forms.h"
#include "framework/forms/win32/Win32Peers.h"

using forms::backend::win32::WindowHandleHolder;

HWND windowOf(const TControl& control) { return dynamic_cast<const WindowHandleHolder&>(control.peer()).handle(); }

HWND windowOf(const TForm& form) { return dynamic_cast<const WindowHandleHolder&>(form.peer()).handle(); }
