#pragma once

// The desktop's text size, by which the Qt backend grows its windows: their
// font, their size and their controls' places alike, so that the layout
// stays the definition's and no text is cut off.
//
// Only a native Wayland window takes it from the desktop: there GNOME's
// "Large Text" (org.gnome.desktop.interface text-scaling-factor) reaches a
// program through the settings portal alone. On X11 and Xwayland GNOME turns
// the same factor into the X server's Xft.dpi, at which Qt draws already;
// applying it there too would grow the window twice.

#include "framework/forms/backend/Peers.h"

#include <QDBusMessage> // complete: D-Bus finds the slot by its meta-type
#include <QObject>
#include <QPointer>

#include <optional>

class QDBusPendingCallWatcher;
class QFont;
class QVariant;
class QWidget;

namespace forms::backend {

// A portal's value as a text size: a number, perhaps wrapped in variants,
// kept within what GNOME offers (0.5 to 3); nothing for anything else.
std::optional<double> textScaleFrom(const QVariant& value);

// Belongs to the application: there is one while the toolkit runs.
class TextScale final : public QObject {
    Q_OBJECT
public:
    explicit TextScale(QObject* application);
    ~TextScale() override;
    static TextScale* current() { return current_; }

    // Asks the portal, on Wayland and only with a session bus, and follows
    // its changes from then on. Returns at once: until an answer comes the
    // factor is 1, and an answer that never comes changes nothing.
    void follow();
    // Takes an answer that has come but not been delivered yet, so that a
    // window about to appear opens at its size instead of growing after.
    void settle();

    double factor() const { return factor_; }
    void setFactor(double factor);

signals:
    void changed();

private slots:
    void settingChanged(const QDBusMessage& signal);

private:
    void ask(const char* method);
    void answered(QDBusPendingCallWatcher* call);

    static TextScale* current_;
    double factor_ = 1.0;
    QPointer<QDBusPendingCallWatcher> pending_;
    bool askedReadOne_ = false;
};

// The factor now: 1 without a toolkit.
double textScale();
// The definition's pixels at the desktop's text size.
int scaledPixels(int pixels);
QFont scaledFont(QFont font, double factor);

// A control at bounds in the definition's pixels, in its parent. The
// bounds stay with the widget, for placeAgain.
void place(QWidget* widget, const Bounds& bounds);
// A label sized to its caption; sized again by placeAgain.
void fitToText(QWidget* widget);
// Every control in the window placed again, after a change of text size
// and once the window has its new font.
void placeAgain(QWidget* window);

} // namespace forms::backend
