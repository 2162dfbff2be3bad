#pragma once

// The programs' icon (desktop/alakzat.svg), compiled in for the window.
extern const char programIcon[];
