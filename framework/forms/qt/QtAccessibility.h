#pragma once

// How screen readers see the forms library's controls, beyond what Qt's own
// accessibility gives them.

// Call once the QApplication exists.
void installAccessibility();

class QLabel;

// From now on screen readers take the label for a notification, whose text
// is its caption; announce() tells them to read it.
void makeAnnouncing(QLabel* label);
void announce(QLabel* label);
