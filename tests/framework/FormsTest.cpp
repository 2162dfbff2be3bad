// The forms library on a small window of its own: when OnChange runs, what
// ItemIndex says, and that errors in handlers end in the standard error report.

#include "framework/forms/MessageBox.h"
#include "framework/runtime/Conversions.h"
#include "framework/runtime/Exceptions.h"
#include "tests/framework/TestForm.h"
#include "tests/support/Toolkit.h"

#include <algorithm>
#include <new>

namespace {

// Drives TestForm as code does, by assigning properties, and as a user does, through pick, type
// and press, then checks what follows. OnChange leaves its trace in form->changes and errors leave
// theirs in messages, while the rules for message texts are checked by calling errorReportText and
// fitForABox directly. The fixture creates a new form for each test, so changes starts empty.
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
    // Differs from item 1 only in case, and the next text only by a trailing space; neither may
    // select it.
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
        // Throw's OnClick calls throwNext, so the error leaves a real event handler. If the
        // library let it through, it would come out of press and end the test.
        form->throwNext = c.error;
        press(form->Throw);
        EXPECT_TRUE(messages.takeOne(c.shown, MessageBoxIcon::Error));
    }
    // Still running: the next event is handled as usual.
    pick(form->Kind, "Négyzet");
    // Négyzet is item 1; a single entry also shows that the failing clicks ran no OnChange.
    EXPECT_EQ(form->changes, std::vector<int>{1});
}

// The neighbours of '.' (0x2E) pin the limit: '/' (0x2F) gets a full stop, '-' (0x2D) does not,
// and '.' itself is not doubled. Empty text stays empty.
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

TEST(MessageBoxText, ShortensOnlyWhatCannotFitKeepingStartAndEnd)
{
    const std::string fits[] = {"'12345678901234567890' is not a valid integer value.", "két\nsor", ""};
    for (const auto& text : fits)
        EXPECT_EQ(fitForABox(text), text);

    const std::string longWord(100, 'x');
    // The quoted word of 102 characters comes down to 60: the quote and 29 x, the ellipsis, then
    // 28 x and the quote. The short word after it is untouched.
    EXPECT_EQ(fitForABox("'" + longWord + "' x"), "'" + std::string(29, 'x') + "\u2026" + std::string(28, 'x') + "' x");

    std::string manyLines;
    for (int i = 1; i <= 20; ++i)
        manyLines += std::to_string(i) + "\n";
    // The text ends in a line break, so its last line is empty: 6 lines, the ellipsis and 5 lines
    // (17 to 20 and the empty one) make 12.
    EXPECT_EQ(fitForABox(manyLines), "1\n2\n3\n4\n5\n6\n\u2026\n17\n18\n19\n20\n");

    // Long texts of two-byte letters: shortened by letters, none cut in half.
    std::string letters;
    // A space after every six letters keeps the words short, so it is the length of the whole text
    // that has to be cut.
    for (int i = 0; i < 1000; ++i)
        letters += i % 7 == 6 ? " " : "é";
    const std::string shown = fitForABox(letters);
    // Skips UTF-8 continuation bytes (10xxxxxx), so é and the three-byte ellipsis count as one
    // character each.
    const auto characters =
        std::count_if(shown.begin(), shown.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
    EXPECT_EQ(characters, 400);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        // 0xC3 is the first byte of é, so its second byte must follow.
        if (static_cast<unsigned char>(shown[i]) == 0xC3) {
            EXPECT_EQ(shown.compare(i, 2, "é"), 0) << "a letter cut at byte " << i;
        }
    }
    // Six bytes are three whole é, at the start and at the end alike.
    EXPECT_EQ(shown.substr(0, 6), letters.substr(0, 6));
    EXPECT_EQ(shown.substr(shown.size() - 6), letters.substr(letters.size() - 6));
    EXPECT_NE(shown.find("\u2026"), std::string::npos);
}

TEST_F(FormsTest, TitleIsTheProgramsFileName) { EXPECT_EQ(Application->Title, "framework_tests"); }

TEST_F(FormsTest, AutoSizedLabelFollowsItsCaption)
{
    TLabel& label = *form->Caption;
    const int narrow = shownWidth(label);
    label.Caption = "Egy sokkal hosszabb felirat";
    EXPECT_GT(shownWidth(label), narrow);
    EXPECT_GE(shownWidth(label), captionWidth(label)) << "the caption is clipped";
    label.AutoSize = false;
    // AutoSize is already off, so this width of 40 must survive the new caption.
    label.SetBounds(8, 80, 40, 13);
    label.Caption = "rövid";
    EXPECT_EQ(shownWidth(label), 40);
}

TEST_F(FormsTest, PropertiesReadAndAssignLikeFields)
{
    form->Caption->Caption = form->Kind->Text;
    EXPECT_EQ(form->Caption->Caption, "Kör");
    // The caption is read in the expression that replaces it, so the new text must be built before
    // the old one goes.
    form->Caption->Caption = form->Caption->Caption + " és " + "Négyzet";
    EXPECT_EQ(form->Caption->Caption, "Kör és Négyzet");
}

} // namespace
