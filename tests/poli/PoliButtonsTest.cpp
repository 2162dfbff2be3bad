// alakzat-poli's buttons: the shapes' own sentences and the one prompt for
// every failed recording.

#include "tests/support/Form1Fixture.h"

// The last argument of each recording is the slot that list then reads. Slot 5 is never filled
// here, so it still gives the placeholder sentence.
TEST_F(Form1Test, ListsEachShapesOwnSentence)
{
    recordSquare("3", "4", "2");
    EXPECT_EQ(list("2"), "A kiválasztott elem típusa TSquare. Kerülete: 14 Területe: 12.");
    recordCircle("5", "3");
    EXPECT_EQ(list("3"), "A kiválasztott elem típusa TCircle. Kerülete: 31,4159265358979 Területe: 78,5.");
    recordCircle("98", "4");
    EXPECT_EQ(list("4"), "A kiválasztott elem típusa TCircle. Kerülete: 615,7521601036 Területe: 30156,56.");
    EXPECT_EQ(list("5"), placeholderSentence);
    EXPECT_TRUE(messages.boxes().empty());
}

TEST_F(Form1Test, ListsExactValuesForTheWholeIntegerRange)
{
    recordSquare("50000", "50000", "1");
    EXPECT_EQ(list("1"), "A kiválasztott elem típusa TSquare. Kerülete: 200000 Területe: 2500000000.");
    recordSquare("2147483647", "2147483647", "2");
    // The product has 19 digits, more than the 15 printed, so it appears in exponent form, while
    // 2500000000 above stays plain.
    EXPECT_EQ(list("2"), "A kiválasztott elem típusa TSquare. Kerülete: 8589934588 Területe: 4,61168601413242E18.");
    recordCircle("2147483647", "3");
    EXPECT_EQ(list("3"),
              "A kiválasztott elem típusa TCircle. Kerülete: 13493037698,2388 Területe: 1,44806940843758E19.");
}

TEST_F(Form1Test, AnyFailedRecordingGivesTheSamePrompt)
{
    // Each row spoils one needed field: empty, a fraction, letters or a bad slot. The circle fails
    // on "q"; its empty second field is no square's side.
    const Entry failures[] = {
        {"Négyzet", "", "4", "1"}, {"Négyzet", "2,5", "4", "1"}, {"Kör", "q", "", "1"},
        {"Négyzet", "3", "", "1"}, {"Négyzet", "3", "4", "x"},   {"Négyzet", "3", "4", ""},
    };
    for (const auto& f : failures) {
        record(f);
        // Checked inside the loop, so each attempt has to raise its own box.
        EXPECT_TRUE(messages.takeOne(prompt, MessageBoxIcon::None)) << f.edit1 << "/" << f.edit2 << "/" << f.slot;
    }
}

TEST_F(Form1Test, SlotOutsideTheTableIsRefusedWithItsOwnMessage)
{
    // "6" converts to an integer, so it gets the range message and not the general prompt.
    recordSquare("3", "4", "6");
    EXPECT_TRUE(messages.takeOne(slotRangeMessage, MessageBoxIcon::None));

    // Puts a known sentence in the label first; the refused "0" must then leave it there. The
    // box's icon is Error here, but None after a recording.
    list("1");
    EXPECT_EQ(list("0"), placeholderSentence) << "Label5 kept its caption";
    EXPECT_TRUE(messages.takeOne(slotRangeMessage, MessageBoxIcon::Error));
}

TEST_F(Form1Test, ListingANonNumberGoesToTheStandardErrorReport)
{
    recordSquare("3", "4", "1");
    // The square's sentence differs from the placeholder's, so an unchanged label cannot be
    // mistaken for a newly listed empty slot.
    const std::string shown = list("1");
    EXPECT_EQ(list("egy"), shown);
    EXPECT_TRUE(messages.takeOne(notAnInteger("egy"), MessageBoxIcon::Error));

    // The program goes on.
    EXPECT_EQ(list("2"), placeholderSentence);
}
