// The forms library's window drawn with Qt Widgets: its frame, font, icon
// and tab order.

#include "framework/forms/qt/QtPeers.h"

#include "framework/forms/qt/QtText.h"
#include "framework/forms/qt/QtTextScale.h"

#include <QApplication>
#include <QBuffer>
#include <QEvent>
#include <QFont>
#include <QIcon>
#include <QImageReader>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

namespace forms::backend {
namespace {

// The definition names a font that Linux does not have; these metric-close
// families stand in for it, the first one installed winning.
QFont fontOf(const FontDefinition& definition)
{
    QFont font;
    font.setFamilies({toQt(definition.name), "Liberation Sans", "Arimo", "Arial", "Helvetica", "DejaVu Sans"});
    font.setPixelSize(std::max(1, std::abs(definition.height)));
    return font;
}

// The icon at the sizes desktops ask for: the pictures drawn ahead of time,
// kept in the pixel format that X takes, so that nothing converts them on
// the way; or else the SVG drawn now, and without Qt's SVG plugin, then, the
// window simply has none.
QIcon iconOf(const IconDefinition& definition)
{
    QIcon icon;
    if (!definition.pictures.empty()) {
        for (const IconPicture& picture : definition.pictures)
            icon.addPixmap(QPixmap::fromImage(QImage(reinterpret_cast<const uchar*>(picture.pixels), picture.size,
                                                     picture.size, QImage::Format_ARGB32),
                                              Qt::NoFormatConversion));
        return icon;
    }
    const std::string& svg = definition.svg;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        QBuffer data;
        data.setData(QByteArray::fromStdString(svg));
        QImageReader reader(&data, "svg");
        reader.setScaledSize(QSize(size, size));
        const QImage image = reader.read();
        if (image.isNull())
            break;
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

// Runs a function once, as soon as the window's first frame is on the
// screen; never if the window is gone before. Belongs to the window.
class AfterFirstFrame : public QObject {
public:
    AfterFirstFrame(QWidget* window, std::function<void()> then) : QObject(window), then_(std::move(then))
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // The frame goes to the screen once every widget in it has painted.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    then_();
                    deleteLater();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    std::function<void()> then_;
};

class QtWindow final : public WindowPeer, public QtContainer {
public:
    QtWindow() : window_(std::make_unique<QWidget>())
    {
        if (TextScale* scale = TextScale::current())
            QObject::connect(scale, &TextScale::changed, window_.get(), [this] { growWithText(); });
    }

    void setName(const std::string& name) override { window_->setObjectName(toQt(name)); }
    void setCaption(const std::string& caption) override { window_->setWindowTitle(toQt(caption)); }
    void setBounds(const Bounds& b) override
    {
        bounds_ = b;
        window_->move(scaledPixels(b.left), scaledPixels(b.top));
        sizeWindow();
    }
    void setFont(const FontDefinition& font) override
    {
        font_ = fontOf(font);
        window_->setFont(scaledFont(font_, textScale()));
    }
    void setIcon(const IconDefinition& icon) override
    {
        // Handing the icon at every size to the window system would hold up
        // the window's first frame, which has no use for it.
        new AfterFirstFrame(window_.get(), [this, icon] {
            window_->setWindowIcon(iconOf(icon));
            // Message boxes and the task bar take the application's icon.
            if (QApplication::windowIcon().isNull())
                QApplication::setWindowIcon(window_->windowIcon());
        });
    }
    void setTabOrder(const std::vector<ControlPeer*>& order) override
    {
        for (std::size_t i = 1; i < order.size(); ++i)
            QWidget::setTabOrder(widgetOfPeer(order[i - 1]), widgetOfPeer(order[i]));
    }
    void show(ControlPeer* firstFocus) override
    {
        if (!shown_)
            if (TextScale* scale = TextScale::current())
                scale->settle();
        window_->show();
        if (shown_)
            return;
        shown_ = true;
        // Without a window manager nothing else activates the window, and
        // without focus the keyboard reaches no control.
        if (firstFocus)
            widgetOfPeer(firstFocus)->setFocus(Qt::ActiveWindowFocusReason);
        window_->activateWindow();
    }
    void close() override { window_->close(); }

    QWidget* container() const override { return window_.get(); }

private:
    static QWidget* widgetOfPeer(ControlPeer* peer) { return dynamic_cast<QtWidgetHolder&>(*peer).heldWidget(); }

    void sizeWindow()
    {
        // Qt sizes the client area; the frame is the window system's.
        const ClientSize client = clientSize(bounds_.width, bounds_.height);
        window_->resize(scaledPixels(client.width), scaledPixels(client.height));
    }

    // The font first: the labels that fit their text take its size. The
    // window stays where the user has put it.
    void growWithText()
    {
        window_->setFont(scaledFont(font_, textScale()));
        sizeWindow();
        placeAgain(window_.get());
    }

    std::unique_ptr<QWidget> window_;
    Bounds bounds_;
    QFont font_;
    bool shown_ = false;
};

} // namespace

std::unique_ptr<WindowPeer> createWindow() { return std::make_unique<QtWindow>(); }

} // namespace forms::backend
