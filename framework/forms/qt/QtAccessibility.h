#pragma once

// How screen readers see the forms library's controls, beyond what Qt's own
// accessibility gives them.

// Call once the QApplication exists.
void installAccessibility();

class QAbstractButton;
class QLabel;
class QMessageBox;

// Screen readers take an announcing label for a notification, whose text is
// its caption; announce() tells them to read it.
void setAnnouncing(QLabel* label, bool announcing);
void announce(QLabel* label);

// A message box's text is read with its button, as the button's description.
void readTextWithButton(QMessageBox& box, QAbstractButton* button);
