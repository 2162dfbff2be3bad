// The programs' window written directly in Qt Widgets, with nothing of our
// framework: what the toolkit alone needs to show it. make bench compares the
// programs' start-up time and memory with this one's.
//
// It must stay the same window as window/Form1Definition.cpp builds: same
// geometry, texts, font, items, selection, tab order, labels' buddies and
// the focus at start, so that the two draw the same first frame (make bench
// compares them). The window's icon is left out: the first frame has none.

#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

namespace {

QLabel* label(QWidget* parent, const char* text, int left, int top)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->move(left, top);
    label->resize(label->sizeHint());
    return label;
}

QComboBox* comboBox(QWidget* parent, const QStringList& items, int index, int left, int top, int width)
{
    auto* box = new QComboBox(parent);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);
    box->addItems(items);
    box->setCurrentIndex(index);
    box->setGeometry(left, top, width, 21);
    return box;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);

    QWidget window;
    window.setWindowTitle("Form1");
    window.move(192, 124);
    window.resize(447, 453);
    QFont font;
    font.setFamilies({"MS Sans Serif", "Liberation Sans", "Arimo", "Arial", "Helvetica", "DejaVu Sans"});
    font.setPixelSize(11);
    window.setFont(font);

    QLabel* sideA = label(&window, "Az a oldal hossza:", 16, 48);
    QLabel* sideB = label(&window, "A b oldal hossza:", 16, 80);
    QLabel* slotLabel = label(&window, "Index:", 16, 112);
    const QStringList numbers{"1", "2", "3", "4", "5"};
    QComboBox* kind = comboBox(&window, {"Kör", "Négyzet"}, 1, 16, 16, 153);
    kind->setAccessibleName("Alakzat fajtája");
    auto* edit1 = new QLineEdit(&window);
    edit1->setGeometry(120, 48, 49, 21);
    auto* edit2 = new QLineEdit(&window);
    edit2->setGeometry(120, 80, 49, 21);
    auto* record = new QPushButton("Új felvétele", &window);
    record->setAutoDefault(true);
    record->setGeometry(24, 152, 129, 25);
    QComboBox* slot = comboBox(&window, numbers, 0, 120, 112, 49);

    auto* group = new QGroupBox("Megtekintés:", &window);
    group->setGeometry(16, 200, 409, 225);
    QLabel* listedLabel = label(group, "Index:", 16, 24);
    auto* sentence = new QLabel(group);
    sentence->setTextFormat(Qt::PlainText);
    sentence->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    sentence->setWordWrap(true);
    sentence->setGeometry(16, 64, 297, 137);
    QComboBox* listed = comboBox(group, numbers, 0, 56, 24, 49);
    auto* list = new QPushButton("Listázás", group);
    list->setAutoDefault(true);
    list->setGeometry(120, 24, 75, 25);

    sideA->setBuddy(edit1);
    sideB->setBuddy(edit2);
    slotLabel->setBuddy(slot);
    listedLabel->setBuddy(listed);

    QWidget::setTabOrder(kind, edit1);
    QWidget::setTabOrder(edit1, edit2);
    QWidget::setTabOrder(edit2, record);
    QWidget::setTabOrder(record, slot);
    QWidget::setTabOrder(slot, listed);
    QWidget::setTabOrder(listed, list);

    window.show();
    kind->setFocus(Qt::ActiveWindowFocusReason);
    window.activateWindow();
    return QApplication::exec();
}
