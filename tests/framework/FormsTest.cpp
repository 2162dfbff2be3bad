// The forms library on a small window of its own: when OnChange runs, what
// ItemIndex says, and that errors in handlers end in the standard error report.

#include "framework/forms/qt/QtWidgets.h"
#include "framework/forms/Application.h"
#include "framework/forms/Forms.h"
#include "framework/runtime/Conversions.h"
#include "framework/runtime/Exceptions.h"
#include "tests/support/UserActions.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <new>

namespace {

const FormDefinition testDefinition{
    .name = "TestForm",
    .width = 300,
    .height = 200,
    .caption = "Próba",
    .font = {.name = "MS Sans Serif", .height = -11},
    .controls = {
        {.name = "Kind", .type = ControlClass::TComboBox, .left = 8, .top = 8, .width = 120, .height = 21,
         .tabOrder = 0, .text = "Kör", .items = {"Kör", "Négyzet", "Ötszög"}, .itemIndex = 0,
         .onChange = "kindChanged"},
        {.name = "Throw", .type = ControlClass::TButton, .left = 8, .top = 40, .width = 80, .height = 25,
         .tabOrder = 1, .caption = "Hiba", .onClick = "throwSomething"},
        {.name = "Caption", .type = ControlClass::TLabel, .left = 8, .top = 80, .width = 10, .height = 13,
         .caption = "x"},
    },
};

class TestForm : public TForm {
public:
    explicit TestForm(TComponent* owner)
        : TForm(owner, testDefinition,
                {{"kindChanged", [this](TObject* sender) { changes.push_back(dynamic_cast<TComboBox*>(sender)->ItemIndex); }},
                 {"throwSomething", [this](TObject*) { throwNext(); }}})
    {
    }

    TComboBox* Kind = FindComponent<TComboBox>("Kind");
    TButton* Throw = FindComponent<TButton>("Throw");
    TLabel* Caption = FindComponent<TLabel>("Caption");

    std::vector<int> changes; // ItemIndex as each OnChange saw it
    std::function<void()> throwNext = [] {};
};

class FormsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Application->CreateForm(form);
        form->Show();
    }
    void TearDown() override { delete form; }

    QComboBox* kindBox() const { return qobject_cast<QComboBox*>(widgetOf(*form->Kind)); }

    TestForm* form = nullptr;
    MessageBoxRecorder messages;
};

TEST_F(FormsTest, OnChangeRunsForEveryWayTheUserChangesTheComboBox)
{
    pick(form->Kind, "Ötszög");
    QTest::keyClick(kindBox(), Qt::Key_Up);
    QWheelEvent wheel(QPointF(10, 10), kindBox()->mapToGlobal(QPointF(10, 10)), {}, QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(kindBox(), &wheel);
    EXPECT_EQ(form->changes, (std::vector<int>{2, 1, 2})) << "pick, key, wheel";

    // Typing changes the text at every key.
    form->changes.clear();
    type(form->Kind, "Ötszög");
    EXPECT_EQ(form->changes, (std::vector<int>{-1, -1, -1, -1, -1, 2}));
    form->changes.clear();
    QTest::keyClick(kindBox()->lineEdit(), Qt::Key_Backspace);
    EXPECT_EQ(form->changes, std::vector<int>{-1});
}

TEST_F(FormsTest, OnChangeNeverRunsWhenCodeSetsTheComboBox)
{
    form->Kind->ItemIndex = 2;
    EXPECT_EQ(form->Kind->Text, "Ötszög");
    form->Kind->Text = "bármi";
    EXPECT_EQ(form->Kind->ItemIndex, -1) << "the selection never contradicts the text";
    form->Kind->ItemIndex = 1;
    form->Kind->Items = {"a", "b"};
    EXPECT_TRUE(form->changes.empty());
}

TEST_F(FormsTest, TypingMatchesItemsExactlyAndAddsNone)
{
    type(form->Kind, "Négyzet");
    EXPECT_EQ(form->Kind->ItemIndex, 1);
    type(form->Kind, "négyzet");
    EXPECT_EQ(form->Kind->ItemIndex, -1);
    type(form->Kind, "Négyzet ");
    EXPECT_EQ(form->Kind->ItemIndex, -1);
    QTest::keyClick(kindBox()->lineEdit(), Qt::Key_Return);
    QTest::keyClick(kindBox(), Qt::Key_Tab);
    EXPECT_EQ(form->Kind->Items.get(), (std::vector<std::string>{"Kör", "Négyzet", "Ötszög"}));
    EXPECT_EQ(form->Kind->Text, "Négyzet ") << "the typed text stays as typed";
}

TEST_F(FormsTest, ErrorsInHandlersEndInTheStandardErrorReport)
{
    const struct {
        std::function<void()> error;
        std::string shown;
    } cases[] = {
        {[] { StrToInt("q"); }, "'q' is not a valid integer value."},
        {[] { throw Exception("Már van pont."); }, "Már van pont."},
        {[] { throw Exception("Miért?"); }, "Miért?."},
        {[] { throw Exception("zárójel)"); }, "zárójel)"},
        {[] { throw Exception("ékezetes é"); }, "ékezetes é."},
        {[] { throw EAbstractError(); }, "Abstract Error."},
        {[] { throw std::bad_alloc(); }, "std::bad_alloc."},
        {[] { throw 42; }, "Unknown exception."},
    };
    for (const auto& c : cases) {
        form->throwNext = c.error;
        press(form->Throw);
        ASSERT_EQ(messages.boxes().size(), 1u) << c.shown;
        EXPECT_EQ(messages.boxes()[0].text, c.shown);
        EXPECT_EQ(messages.boxes()[0].caption, Application->Title);
        EXPECT_EQ(messages.boxes()[0].icon, MessageBoxIcon::Error);
        messages.takeTexts();
    }
    // Still running: the next event is handled as usual.
    pick(form->Kind, "Négyzet");
    EXPECT_EQ(form->changes, std::vector<int>{1});
}

TEST_F(FormsTest, ErrorReportAddsAFullStopOnlyAfterCharactersSortingAfterIt)
{
    EXPECT_EQ(errorReportText(""), "");
    EXPECT_EQ(errorReportText("a"), "a.");
    EXPECT_EQ(errorReportText("9"), "9.");
    EXPECT_EQ(errorReportText("/"), "/.");
    EXPECT_EQ(errorReportText("."), ".");
    EXPECT_EQ(errorReportText("-"), "-");
    EXPECT_EQ(errorReportText("!"), "!");
}

TEST_F(FormsTest, TitleIsTheProgramsFileName)
{
    EXPECT_EQ(Application->Title, "framework_tests");
}

TEST_F(FormsTest, AutoSizedLabelFollowsItsCaption)
{
    auto* label = widgetOf(*form->Caption);
    const int narrow = label->width();
    form->Caption->Caption = "Egy sokkal hosszabb felirat";
    EXPECT_GT(label->width(), narrow);
    EXPECT_GE(label->width(), label->sizeHint().width());
    form->Caption->AutoSize = false;
    const int fixed = label->width();
    form->Caption->Caption = "rövid";
    EXPECT_EQ(label->width(), fixed);
}

TEST_F(FormsTest, PropertiesReadAndAssignLikeFields)
{
    form->Caption->Caption = form->Kind->Text;
    EXPECT_EQ(form->Caption->Caption, "Kör");
    form->Caption->Caption = form->Caption->Caption + " és " + "Négyzet";
    EXPECT_EQ(form->Caption->Caption, "Kör és Négyzet");
    EXPECT_EQ(qobject_cast<QLabel*>(widgetOf(*form->Caption))->textFormat(), Qt::PlainText);
}

} // namespace
