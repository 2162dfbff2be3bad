/*
 * Builds shapes directly and compares their stored values, sentences and abstract-call errors with
 * worked results. Doubles are compared exactly, so a value one rounding step off fails.
 * DecimalSeparator is shared state that the printed text depends on, so the tests reading such
 * text set it first through a scope object that restores it.
 */
#include "model/classesUnit.h"

#include "framework/runtime/Conversions.h"
#include "framework/runtime/Exceptions.h"
#include "framework/runtime/FormatSettings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Sets the decimal separator for one test and puts the previous one back.
class SeparatorScope {
public:
    // The initializer saves the old separator before the body overwrites it; in the other order
    // the destructor would put back the test's own character.
    explicit SeparatorScope(char separator) : saved(DecimalSeparator) { DecimalSeparator = separator; }
    ~SeparatorScope() { DecimalSeparator = saved; }
    // A copy would write the separator back at its own end, while the first scope may still be in
    // force.
    SeparatorScope(const SeparatorScope&) = delete;
    SeparatorScope& operator=(const SeparatorScope&) = delete;

private:
    char saved;
};

// A row holds 2 * (a + b) and a * b with signs kept: -3 and 4 give 2 and -12.
struct SquareCase {
    int a;
    int b;
    double kerulet;
    double terulet;
};

// Products and sums beyond 32 bits must come out exactly, not wrapped.
const SquareCase squareCases[] = {
    {3, 4, 14, 12},
    {3, 5, 16, 15},
    {-3, 4, 2, -12},
    {0, 0, 0, 0},
    {50000, 50000, 200000, 2500000000.0},
    {2147483647, 2147483647, 8589934588.0, 4611686014132420608.0},    // 2^62 - 2^32 + 1, nearest double
    {-2147483648, -2147483648, -8589934592.0, 4611686018427387904.0}, // 2^62
    {2147483647, -2147483648, -2, -4611686016279904256.0},
};

TEST(Shapes, SquareKeepsSidesAndComputesItsValues)
{
    for (const SquareCase& c : squareCases) {
        SCOPED_TRACE(testing::Message() << "a=" << c.a << " b=" << c.b);
        TSquare square("Négyzet", c.a, c.b);
        EXPECT_EQ(square.a, c.a);
        EXPECT_EQ(square.b, c.b);
        EXPECT_EQ(square.getName(), "Négyzet");
        EXPECT_EQ(square.kerulet, c.kerulet);
        EXPECT_EQ(square.terulet, c.terulet);
    }
}

// kerulet is 2 * sugar times pi and keeps the sign; terulet is sugar squared times 3.14, not pi,
// so -5 gives a negative kerulet but 78.5.
struct CircleCase {
    int sugar;
    double kerulet;
    double terulet;
};

// Each value is the exact product rounded to 64 significant bits and then to
// a double. Radius 98 is where that differs from 196 * pi done in double.
const CircleCase circleCases[] = {
    {0, 0, 0},
    {1, 0x1.921fb54442d18p+2, 3.14},
    {5, 0x1.f6a7a2955385ep+4, 78.5},
    {-5, -0x1.f6a7a2955385ep+4, 78.5},
    {98, 0x1.33e046c843287p+9, 0x1.d7323d70a3d71p+14},
    {100000, 0x1.32cbd0fba43a8p+19, 31400000000.0},
    {2147483647, 0x1.921fb5411e922p+33, 0x1.91eb851870a3dp+63},
    {-2147483648, -0x1.921fb54442d18p+33, 0x1.91eb851eb851fp+63},
};

TEST(Shapes, CircleKeepsRadiusAndComputesItsValues)
{
    for (const CircleCase& c : circleCases) {
        SCOPED_TRACE(testing::Message() << "sugar=" << c.sugar);
        TCircle circle("Kör", c.sugar);
        EXPECT_EQ(circle.sugar, c.sugar);
        EXPECT_EQ(circle.getName(), "Kör");
        EXPECT_EQ(circle.kerulet, c.kerulet);
        EXPECT_EQ(circle.terulet, c.terulet);
    }
}

TEST(Shapes, CircleValuesPrintAsTheProgramShowsThem)
{
    SeparatorScope comma(',');

    // Printing keeps 15 significant digits and drops closing zeros: this double rounds to
    // 615,752160103600. The next lower double would print 615,752160103599, so the text also
    // exposes a rounding slip.
    EXPECT_EQ(FloatToStr(TCircle("k", 98).kerulet), "615,7521601036");
    EXPECT_EQ(FloatToStr(TCircle("k", 5).kerulet), "31,4159265358979");
    EXPECT_EQ(FloatToStr(TCircle("k", 5).terulet), "78,5");
    EXPECT_EQ(FloatToStr(TCircle("k", 0).kerulet), "0");
    EXPECT_EQ(FloatToStr(TCircle("k", 0).terulet), "0");
    EXPECT_EQ(FloatToStr(TCircle("k", 2147483647).terulet), "1,44806940843758E19");
    EXPECT_EQ(FloatToStr(TCircle("k", -2147483648).terulet), "1,4480694097862E19"); // 3.14 * 2^62
}

TEST(Shapes, ShapesDescribeThemselvesThroughTheBaseClass)
{
    // Both values are whole, so the sentence must be the same under either separator, and its
    // closing full stop must not follow the setting.
    for (char separator : {',', '.'}) {
        SCOPED_TRACE(testing::Message() << "separator " << separator);
        SeparatorScope scope(separator);
        std::unique_ptr<TShape> square = std::make_unique<TSquare>("1", 3, 4);
        EXPECT_EQ(square->asString(), "A kiválasztott elem típusa TSquare. Kerülete: 14 Területe: 12.");
    }

    SeparatorScope comma(',');
    std::unique_ptr<TShape> circle = std::make_unique<TCircle>("2", 5);
    EXPECT_EQ(circle->asString(), "A kiválasztott elem típusa TCircle. Kerülete: 31,4159265358979 Területe: 78,5.");

    // The name never reaches the sentence: even one called "Négyzet" reports TShape, with no
    // values and no full stop.
    for (const char* name : {"", "3", "Négyzet"}) {
        std::unique_ptr<TShape> placeholder = std::make_unique<TShape>(name);
        EXPECT_EQ(placeholder->asString(), "A kiválasztott elem típusa TShape");
    }
}

TEST(Shapes, PlaceholderHasANameButNoValues)
{
    TShape placeholder("3");
    EXPECT_EQ(placeholder.getName(), "3");
    // Both calculations throw on a plain TShape, so constructing one has to leave them alone and
    // the fields at 0.
    EXPECT_EQ(placeholder.kerulet, 0);
    EXPECT_EQ(placeholder.terulet, 0);

    for (auto call : {&TShape::calcKerulet, &TShape::calcTerulet}) {
        try {
            (placeholder.*call)();
            // Without this line a call that returned normally would pass unnoticed.
            ADD_FAILURE() << "an abstract calculation returned";
        } catch (const EAbstractError& error) {
            // The text must be the same through Message and through what(); EXPECT_STREQ compares
            // characters where EXPECT_EQ would compare pointers.
            EXPECT_EQ(error.Message, "Abstract Error");
            EXPECT_STREQ(error.what(), "Abstract Error");
        }
    }
}

} // namespace
