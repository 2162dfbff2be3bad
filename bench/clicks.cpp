// The work behind a click in the program's window, done through the real
// widgets on Qt's offscreen platform: "Új felvétele" with valid fields
// (recording) and "Listázás" (listing), each from the press until the event
// loop is idle again, the repaint of what changed included. Two floors: a
// bare QPushButton whose click runs an empty slot, and the same button of the
// window with its handler taken away, which leaves exactly our code's share.
// Built once for each program, with its own handlers.

#include "framework/forms/qt/QtWidgets.h"
#include "bench/FloorRatios.h"
#include "framework/forms/Dialogs.h"
#include "window/mainUnit.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace {

// Clicks the button over and over; before each click, untimed, `reset`
// undoes what the previous one showed, so that every click shows it anew.
void clickRepeatedly(benchmark::State& state, QWidget* button, const std::function<void()>& reset = {})
{
    for (auto _ : state) {
        if (reset) {
            state.PauseTiming();
            reset();
            QCoreApplication::processEvents();
            state.ResumeTiming();
        }
        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
}

// The button's click with nothing behind it but Qt's own work.
void clickWithoutHandler(benchmark::State& state, TButton* button, const std::function<void()>& reset = {})
{
    const TNotifyEvent handler = std::exchange(button->OnClick, nullptr);
    clickRepeatedly(state, widgetOf(*button), reset);
    button->OnClick = handler;
}

// A label shows a caption it already has without any work at all.
void clearLabel5() { Form1->Label5->Caption = ""; }

void type(QLineEdit* line, const char* text)
{
    line->selectAll();
    QTest::keyClicks(line, text);
}

QLineEdit* lineOf(TComboBox* box) { return qobject_cast<QComboBox*>(widgetOf(*box))->lineEdit(); }

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    Application->Initialize();
    Application->CreateForm(Form1);
    Form1->Show();
    int messageBoxes = 0;
    setMessageBoxPresenter([&messageBoxes](const MessageBoxContent&) { ++messageBoxes; });

    // A square of sides 3 and 4 into slot 2 (the window starts with
    // "Négyzet" picked), and slot 2 to list.
    type(qobject_cast<QLineEdit*>(widgetOf(*Form1->Edit1)), "3");
    type(qobject_cast<QLineEdit*>(widgetOf(*Form1->Edit2)), "4");
    type(lineOf(Form1->ComboBox2), "2");
    type(lineOf(Form1->ComboBox3), "2");

    auto bareWindow = std::make_unique<QWidget>();
    auto* bareButton = new QPushButton("Gomb", bareWindow.get());
    bareButton->setGeometry(24, 152, 129, 25);
    long bareClicks = 0;
    QObject::connect(bareButton, &QPushButton::clicked, [&bareClicks] { ++bareClicks; });
    bareWindow->show();
    QCoreApplication::processEvents();

    const std::string program = PROGRAM_NAME;
    const std::string bare = "bare button", record = program + " record", list = program + " list",
                      button1 = program + " Button1, no handler", button2 = program + " Button2, no handler",
                      recordHandler = program + " Button1Click alone", listHandler = program + " Button2Click alone";
    benchmark::RegisterBenchmark(bare.c_str(), [=, &bareClicks](benchmark::State& state) {
        const long before = bareClicks;
        clickRepeatedly(state, bareButton);
        if (bareClicks - before != static_cast<long>(state.iterations()))
            state.SkipWithError("the button's slot did not run at every click");
    });
    benchmark::RegisterBenchmark(button1.c_str(),
                                 [](benchmark::State& state) { clickWithoutHandler(state, Form1->Button1); });
    benchmark::RegisterBenchmark(record.c_str(), [&messageBoxes](benchmark::State& state) {
        shapes.put(2, std::make_unique<TShape>("2"));
        clickRepeatedly(state, widgetOf(*Form1->Button1));
        auto* square = dynamic_cast<TSquare*>(shapes[2]);
        if (!square || square->a != 3 || square->b != 4 || messageBoxes != 0)
            state.SkipWithError("the click did not record the square");
    });
    benchmark::RegisterBenchmark(
        button2.c_str(), [](benchmark::State& state) { clickWithoutHandler(state, Form1->Button2, clearLabel5); });
    benchmark::RegisterBenchmark(list.c_str(), [&messageBoxes](benchmark::State& state) {
        clickRepeatedly(state, widgetOf(*Form1->Button2), clearLabel5);
        if (Form1->Label5->Caption.get().find("Kerülete") == std::string::npos || messageBoxes != 0)
            state.SkipWithError("the click did not list the square");
    });

    // The handlers called directly: our code's share of a click, up to the
    // widgets' own work of showing the result.
    benchmark::RegisterBenchmark(recordHandler.c_str(), [](benchmark::State& state) {
        for (auto _ : state)
            Form1->Button1Click(Form1->Button1);
    });
    benchmark::RegisterBenchmark(listHandler.c_str(), [](benchmark::State& state) {
        for (auto _ : state) {
            state.PauseTiming();
            clearLabel5();
            state.ResumeTiming();
            Form1->Button2Click(Form1->Button2);
        }
    });

    // Slot 2 holds the square from the start, for listing first.
    QTest::mouseClick(widgetOf(*Form1->Button1), Qt::LeftButton);

    const int status = runAgainstFloors(argc, argv,
                                        {
                                            {record, button1},
                                            {list, button2},
                                            {record, bare},
                                            {list, bare},
                                            {button1, bare},
                                            {button2, bare},
                                            {recordHandler, bare},
                                            {listHandler, bare},
                                        });
    bareWindow.reset();
    Application->shutDown();
    return status;
}
