#include "tests/support/Toolkit.h"

#include "framework/forms/Application.h"
#include "framework/forms/win32/Win32Windows.h"
#include "tests/support/win32/WindowProbes.h"

#include <windows.h>

// The system's own controls, under Wine on a virtual X server.
void startTheApplication() { Application->Initialize(); }

int shownWidth(const TControl& control)
{
    RECT area{};
    GetWindowRect(windowOf(control), &area);
    return area.right - area.left;
}

int captionWidth(const TLabel& label) { return captionExtentOf(windowOf(label)).cx; }
