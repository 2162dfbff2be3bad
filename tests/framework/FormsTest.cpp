// The forms library on a small window of its own: when OnChange runs, what
// ItemIndex says, and that errors in handlers end in the standard error report.

#include "framework/runtime/Conversions.h"
#include "framework/runtime/Exceptions.h"
#include "tests/framework/TestForm.h"

#include <new>

namespace {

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

TEST_F(FormsTest, PropertiesReadAndAssignLikeFields)
{
    form->Caption->Caption = form->Kind->Text;
    EXPECT_EQ(form->Caption->Caption, "Kör");
    form->Caption->Caption = form->Caption->Caption + " és " + "Négyzet";
    EXPECT_EQ(form->Caption->Caption, "Kör és Négyzet");
}

} // namespace
