#pragma once

// How screen readers see the forms library's controls, beyond what Qt's own
// accessibility gives them.

// Call once the QApplication exists.
void installAccessibility();
