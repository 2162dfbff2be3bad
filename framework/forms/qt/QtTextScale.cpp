/*
 * Follows the desktop's text scaling factor over D-Bus and sizes fonts and widgets by it. follow()
 * subscribes to changes and asks for the current value without waiting; the reply and later
 * signals both pass through textScaleFrom() to setFactor(), which emits changed(). The free
 * functions read the factor from the current TextScale, or use 1 when there is none. place() notes
 * the unscaled bounds on the widget itself, so placeAgain() can start from them each time and
 * rounding errors do not pile up.
 */
#include "framework/forms/qt/QtTextScale.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QRect>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace forms::backend {
namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString interfaceGroup = QStringLiteral("org.gnome.desktop.interface");
const QString textScalingKey = QStringLiteral("text-scaling-factor");

// An answer later than this is no longer waited for; the window never
// waits for one at all.
constexpr int answerLimitMs = 10000;

constexpr char boundsProperty[] = "_forms_bounds";
constexpr char fitsTextProperty[] = "_forms_fits_text";

// libdbus, given no address, would go on to start a bus of its own
// (autolaunch) just to find no portal on it.
bool sessionBusAround()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFile::exists(runtime + QStringLiteral("/bus"));
}

} // namespace

std::optional<double> textScaleFrom(const QVariant& value)
{
    // Up to three wrappers are taken off: 1.25 inside two variants takes two rounds. Anything
    // wrapped deeper is still a variant afterwards and is refused below.
    QVariant inner = value;
    // Read answers with the value in one more variant than ReadOne.
    for (int depth = 0; depth < 3 && inner.metaType() == QMetaType::fromType<QDBusVariant>(); ++depth)
        inner = inner.value<QDBusVariant>().variant();
    switch (inner.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::UInt:
        break;
    default:
        return std::nullopt;
    }
    const double factor = inner.toDouble();
    // Tested before the clamp, which would let NaN through and turn 0 into 0.5.
    if (!std::isfinite(factor) || factor <= 0)
        return std::nullopt;
    return std::clamp(factor, 0.5, 3.0);
}

TextScale* TextScale::current_ = nullptr;

TextScale::TextScale(QObject* application) : QObject(application) { current_ = this; }

TextScale::~TextScale()
{
    // If a newer TextScale has taken over, the older one must not unregister it.
    if (current_ == this)
        current_ = nullptr;
}

void TextScale::follow()
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")) || !sessionBusAround())
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // From any sender: naming the portal would look up its owner, a call
    // that waits for the bus.
    bus.connect(QString(), portalPath, settingsInterface, QStringLiteral("SettingChanged"), this,
                SLOT(settingChanged(QDBusMessage)));
    // Asked after subscribing, so that a change made in between is not missed.
    ask("ReadOne");
}

void TextScale::ask(const char* method)
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface, QString::fromLatin1(method));
    call << interfaceGroup << textScalingKey;
    // Lets answered() fall back to Read once only: an UnknownMethod error for Read itself ends the
    // asking.
    askedReadOne_ = qstrcmp(method, "ReadOne") == 0;
    pending_ = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call, answerLimitMs), this);
    connect(pending_, &QDBusPendingCallWatcher::finished, this, &TextScale::answered);
}

void TextScale::settle()
{
    // Takes in a reply that is already there without waiting for its signal; when finished arrives
    // later, answered() sees that the call is no longer pending_.
    if (pending_ && pending_->isFinished())
        answered(pending_);
}

void TextScale::answered(QDBusPendingCallWatcher* call)
{
    if (call != pending_)
        return; // settled already
    // Cleared before ask("Read") below may store a new call in it.
    pending_ = nullptr;
    call->deleteLater();
    const QDBusMessage reply = call->reply();
    if (reply.type() == QDBusMessage::ErrorMessage) {
        // Portals before version 2 of the interface (Debian 12's) have Read alone.
        if (askedReadOne_ && reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.UnknownMethod"))
            ask("Read");
        return;
    }
    if (!reply.arguments().isEmpty())
        if (const auto factor = textScaleFrom(reply.arguments().constFirst()))
            setFactor(*factor);
}

void TextScale::settingChanged(const QDBusMessage& signal)
{
    const QList<QVariant> arguments = signal.arguments();
    if (arguments.size() != 3 || arguments[0].toString() != interfaceGroup || arguments[1].toString() != textScalingKey)
        return;
    // A setting reset to its default may come as no number at all.
    setFactor(textScaleFrom(arguments[2]).value_or(1.0));
}

void TextScale::setFactor(double factor)
{
    if (factor == factor_)
        return;
    // Stored before the signal, so that slots calling textScale() get the new factor.
    factor_ = factor;
    emit changed();
}

double textScale() { return TextScale::current() ? TextScale::current()->factor() : 1.0; }

int scaledPixels(int pixels) { return static_cast<int>(std::lround(pixels * textScale())); }

QFont scaledFont(QFont font, double factor)
{
    // A font sized in points has pixelSize() -1 and takes the other branch. Pixel sizes stay at 1
    // or more, as Qt refuses 0.
    if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(font.pixelSize() * factor))));
    else if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * factor);
    return font;
}

void place(QWidget* widget, const Bounds& bounds)
{
    widget->setProperty(boundsProperty, QRect(bounds.left, bounds.top, bounds.width, bounds.height));
    widget->setProperty(fitsTextProperty, QVariant());
    // Edges, not lengths, scaled: neighbours that touch still touch.
    const int left = scaledPixels(bounds.left);
    const int top = scaledPixels(bounds.top);
    // At 1.25, left 10 and width 15 give the edges 13 and 31, so the width is 18 and a neighbour
    // at 25 starts at 31. Scaling the width alone would give 19 and overlap it by a pixel.
    widget->setGeometry(left, top, scaledPixels(bounds.left + bounds.width) - left,
                        scaledPixels(bounds.top + bounds.height) - top);
}

void fitToText(QWidget* widget)
{
    widget->setProperty(fitsTextProperty, true);
    widget->resize(widget->sizeHint());
}

void placeAgain(QWidget* window)
{
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        const QVariant bounds = widget->property(boundsProperty);
        if (!bounds.isValid())
            continue;
        // Read before place(), which clears the mark.
        const bool fitsText = widget->property(fitsTextProperty).toBool();
        const QRect r = bounds.toRect();
        place(widget, {r.x(), r.y(), r.width(), r.height()});
        if (fitsText)
            fitToText(widget);
    }
}

} // namespace forms::backend
