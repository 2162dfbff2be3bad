#pragma once

// How screen readers see the forms library's controls, beyond what Qt's own
// accessibility gives them.

// Call once the QApplication exists.
void installAccessibility();

class QLabel;

// Screen readers take an announcing label for a notification, whose text is
// its caption; announce() tells them to read it.
void setAnnouncing(QLabel* label, bool announcing);
void announce(QLabel* label);
