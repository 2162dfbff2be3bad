#include "framework/forms/Forms.h"

#include "framework/forms/Application.h"
#include "framework/forms/QtText.h"

#include <QApplication>
#include <QBuffer>
#include <QEvent>
#include <QFont>
#include <QIcon>
#include <QImageReader>
#include <QWidget>

#include <algorithm>
#include <functional>

namespace {

// A definition gives the window's outer size; the toolkit sizes the client
// area, so take off the frame the definition's sizes were made with: a
// 4-pixel border on each side and a 19-pixel caption bar.
constexpr int frameWidth = 2 * 4;
constexpr int frameHeight = 2 * 4 + 19;

// The definition names a font that Linux does not have; these metric-close
// families stand in for it, the first one installed winning.
QFont fontOf(const FontDefinition& definition)
{
    QFont font;
    font.setFamilies({toQt(definition.name), "Liberation Sans", "Arimo", "Arial", "Helvetica", "DejaVu Sans"});
    font.setPixelSize(std::max(1, std::abs(definition.height)));
    return font;
}

// The icon drawn at the sizes desktops ask for. Without Qt's SVG plugin
// the window simply has none.
QIcon iconOf(const std::string& svg)
{
    QIcon icon;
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

} // namespace

TForm::TForm(TComponent* /*Owner*/, const FormDefinition& definition, PublishedMethods methods)
    : Caption{[this] { return fromQt(window_->windowTitle()); },
              [this](const std::string& caption) { window_->setWindowTitle(toQt(caption)); }},
      methods_(std::move(methods)),
      window_(std::make_unique<QWidget>())
{
    Name = definition.name;
    window_->setObjectName(toQt(definition.name));
    window_->setWindowTitle(toQt(definition.caption));
    window_->move(definition.left, definition.top);
    window_->resize(definition.width - frameWidth, definition.height - frameHeight);
    window_->setFont(fontOf(definition.font));

    std::vector<QWidget*> tabChain;
    createControls(definition.controls, window_.get(), tabChain);
    for (std::size_t i = 1; i < tabChain.size(); ++i)
        QWidget::setTabOrder(tabChain[i - 1], tabChain[i]);
    if (!tabChain.empty())
        firstTabStop_ = tabChain.front();
    connectLabels(definition.controls);

    if (!definition.icon.empty()) {
        // Drawing the icon at every size and handing it to the window system
        // would hold up the window's first frame, which has no use for it.
        new AfterFirstFrame(window_.get(), [this, svg = definition.icon] {
            window_->setWindowIcon(iconOf(svg));
            // Message boxes and the task bar take the application's icon.
            if (QApplication::windowIcon().isNull())
                QApplication::setWindowIcon(window_->windowIcon());
        });
    }

    if (!definition.onCreate.empty())
        OnCreate = publishedMethod(definition.onCreate);
}

TForm::~TForm()
{
    Application->forget(this);
    // The widgets go first, quietly, while the controls that their signals
    // reach still exist.
    for (const auto& control : controls_)
        control->widget()->blockSignals(true);
    window_.reset();
}

void TForm::Show()
{
    window_->show();
    if (shown_)
        return;
    shown_ = true;
    // Without a window manager nothing else activates the window, and
    // without focus the keyboard reaches no control.
    if (firstTabStop_)
        firstTabStop_->setFocus(Qt::ActiveWindowFocusReason);
    window_->activateWindow();
}

void TForm::Close() { window_->close(); }

void TForm::DoCreate()
{
    if (OnCreate)
        OnCreate(this);
}

TControl* TForm::findControl(const std::string& name) const
{
    for (const auto& control : controls_)
        if (control->Name == name)
            return control.get();
    return nullptr;
}

void TForm::connectLabels(const std::vector<ControlDefinition>& definitions)
{
    for (const auto& definition : definitions) {
        if (!definition.focusControl.empty())
            FindComponent<TLabel>(definition.name)->FocusControl = FindComponent<TControl>(definition.focusControl);
        connectLabels(definition.controls);
    }
}

TNotifyEvent TForm::publishedMethod(const std::string& name) const
{
    auto method = methods_.find(name);
    if (method == methods_.end())
        throw std::logic_error(Name + " has no published method " + name);
    return method->second;
}

void TForm::createControls(const std::vector<ControlDefinition>& definitions, QWidget* parent,
                           std::vector<QWidget*>& tabChain)
{
    struct TabStop {
        int order;
        std::vector<QWidget*> widgets;
    };
    std::vector<TabStop> tabStops;

    for (const auto& definition : definitions) {
        std::unique_ptr<TControl> control;
        std::vector<QWidget*> focusable;
        switch (definition.type) {
        case ControlClass::TLabel: {
            auto label = std::make_unique<TLabel>(parent);
            // Placed before its caption, which may then size it.
            label->SetBounds(definition.left, definition.top, definition.width, definition.height);
            label->WordWrap = definition.wordWrap;
            label->AutoSize = definition.autoSize;
            label->Caption = definition.caption;
            control = std::move(label);
            break;
        }
        case ControlClass::TEdit: {
            auto edit = std::make_unique<TEdit>(parent);
            edit->Text = definition.text;
            control = std::move(edit);
            break;
        }
        case ControlClass::TComboBox: {
            auto box = std::make_unique<TComboBox>(parent);
            box->Items = definition.items;
            box->ItemIndex = definition.itemIndex;
            box->Text = definition.text;
            if (!definition.onChange.empty())
                box->OnChange = publishedMethod(definition.onChange);
            control = std::move(box);
            break;
        }
        case ControlClass::TButton: {
            auto button = std::make_unique<TButton>(parent);
            button->Caption = definition.caption;
            if (!definition.onClick.empty())
                button->OnClick = publishedMethod(definition.onClick);
            control = std::move(button);
            break;
        }
        case ControlClass::TGroupBox: {
            auto group = std::make_unique<TGroupBox>(parent);
            group->Caption = definition.caption;
            // Tabbing into the group walks its own controls in their order.
            createControls(definition.controls, group->widget(), focusable);
            control = std::move(group);
            break;
        }
        }
        if (definition.type != ControlClass::TLabel)
            control->SetBounds(definition.left, definition.top, definition.width, definition.height);
        if (definition.type != ControlClass::TGroupBox)
            focusable.push_back(control->widget());
        control->Name = definition.name;
        control->widget()->setObjectName(toQt(definition.name));
        if (!definition.accessibleName.empty())
            control->AccessibleName = definition.accessibleName;
        if (definition.tabOrder >= 0)
            tabStops.push_back({definition.tabOrder, std::move(focusable)});
        controls_.push_back(std::move(control));
    }

    std::stable_sort(tabStops.begin(), tabStops.end(),
                     [](const TabStop& a, const TabStop& b) { return a.order < b.order; });
    for (auto& stop : tabStops)
        tabChain.insert(tabChain.end(), stop.widgets.begin(), stop.widgets.end());
}
