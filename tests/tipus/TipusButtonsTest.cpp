// alakzat-tipus's buttons: the window tests the shape's class, and every
// failure goes to the standard error report.

#include "tests/support/Form1Fixture.h"

namespace {

// In this program's build the classes have no asString at all.
template <class T>
concept DescribesItself = requires(const T& shape)
{
    // Only has to compile, so a class without asString makes the concept false instead of breaking
    // the build.
    shape.asString();
};
static_assert(!DescribesItself<TShape> && !DescribesItself<TSquare> && !DescribesItself<TCircle>);

// Shapes of classes the window does not know; class tests see their base.
class TColouredSquare : public TSquare {
public:
    using TSquare::TSquare;
};
class TRing : public TCircle {
public:
    using TCircle::TCircle;
};

} // namespace

TEST_F(Form1Test, ComposesTheSentenceWithoutAFinalFullStop)
{
    // The slot is the last argument. Sides 3 and 4 give 2 * (3 + 4) = 14 and 3 * 4 = 12.
    recordSquare("3", "4", "2");
    EXPECT_EQ(list("2"), "A kiválasztott elem típusa TSquare. Kerülete: 14 Területe: 12");
    // The circumference uses full pi, 2 * pi * 1 = 6,28318530717959, but the area uses 3,14: 3,14
    // * 1 * 1 = 3,14.
    recordCircle("1", "3");
    EXPECT_EQ(list("3"), "A kiválasztott elem típusa TCircle. Kerülete: 6,28318530717959 Területe: 3,14");
    // The largest 32-bit signed radius: its area, about 1,4E19, is past even a signed 64-bit
    // integer, so the results must be computed in floating point.
    recordCircle("2147483647", "4");
    EXPECT_EQ(list("4"), "A kiválasztott elem típusa TCircle. Kerülete: 13493037698,2388 Területe: 1,44806940843758E19");
    EXPECT_TRUE(messages.boxes().empty());
}

TEST_F(Form1Test, PlaceholderSlotGetsItsOwnMessage) { EXPECT_EQ(list("5"), notRecordedYet); }

TEST_F(Form1Test, DerivedClassesAreDescribedAsTheirBase)
{
    // Put straight into the slots, since the window's own entry makes no such classes.
    shapes.put(1, std::make_unique<TColouredSquare>("1", 2, 3));
    shapes.put(2, std::make_unique<TRing>("2", 5));
    EXPECT_EQ(list("1"), "A kiválasztott elem típusa TSquare. Kerülete: 10 Területe: 6");
    EXPECT_EQ(list("2"), "A kiválasztott elem típusa TCircle. Kerülete: 31,4159265358979 Területe: 78,5");
}

TEST_F(Form1Test, EveryFailureNamesItsTextInTheStandardErrorReport)
{
    // With two bad sides the first is reported, "a" and not "b". A circle's empty second field is
    // no failure: the last row gets as far as the slot check, where 6 is out of range.
    const struct {
        Entry entry;
        std::string shown;
    } failures[] = {
        {{"Kör", "q", "", "1"}, notAnInteger("q")},          {{"Négyzet", "a", "b", "1"}, notAnInteger("a")},
        {{"Négyzet", "3", "2,5", "1"}, notAnInteger("2,5")}, {{"Négyzet", "", "4", "1"}, notAnInteger("")},
        {{"Négyzet", "3", "4", "3 "}, notAnInteger("3 ")},   {{"Kör", "5", "", "6"}, slotRangeMessage},
    };
    for (const auto& f : failures) {
        record(f.entry);
        EXPECT_TRUE(messages.takeOne(f.shown, MessageBoxIcon::Error));
    }
    // A failed entry must not store a shape, so the five slots still hold their placeholders.
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(classInSlot(n), typeid(TShape)) << "slot " << n << " changed";
}

TEST_F(Form1Test, ListingFailuresLeaveTheSentenceAndReportTheText)
{
    recordSquare("3", "4", "1");
    const std::string shown = list("1");
    // 0 and 6 lie just outside the range 1 to 5.
    for (const char* slot : {"x", "0", "6"})
        EXPECT_EQ(list(slot), shown) << slot;
    // The icons are checked first because takeTexts below empties the list.
    for (const auto& box : messages.boxes())
        EXPECT_EQ(box.icon, MessageBoxIcon::Error);
    EXPECT_EQ(messages.takeTexts(), (std::vector<std::string>{notAnInteger("x"), slotRangeMessage, slotRangeMessage}));
}
