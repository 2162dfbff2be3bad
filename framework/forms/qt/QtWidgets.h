#pragma once

// The Qt widgets behind the forms library's controls and windows, for the
// Qt backend's own code and for tests that drive them with QTest.

class QWidget;
class TControl;
class TForm;

QWidget* widgetOf(const TControl& control);
QWidget* widgetOf(const TForm& form);
