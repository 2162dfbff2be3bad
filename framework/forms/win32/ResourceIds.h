#pragma once

// Resources every program's .exe carries (desktop/windows/program.rc.in).
// A macro, not a constant: the resource compiler reads this file too.

// The program's icon, every size from 16 to 256 pixels: load it with
// LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_ALAKZAT), IMAGE_ICON, ...)
// at the size the window's DPI asks for (SM_CXICON / SM_CXSMICON).
#define IDI_ALAKZAT 1
