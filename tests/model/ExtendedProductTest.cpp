#include "model/ExtendedProduct.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace {

// A double's bits, so that a sign of zero counts (std::bit_cast is missing
// from the browser build's standard library).
std::uint64_t bitsOf(double value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

constexpr bool longDoubleIsExtended = std::numeric_limits<long double>::digits == 64;

// Compares the software product with the long double one bit for bit (a sign
// of zero counts), reporting only the first few differences.
class AgreementCheck {
public:
    void check(std::int64_t factor, ExtendedConstant constant, const char* constantName)
    {
        double software = extendedProductInSoftware(factor, constant);
        double hardware = extendedProductInHardware(factor, constant);
        checked = checked + 1;
        if (bitsOf(software) != bitsOf(hardware)) {
            failures = failures + 1;
            if (failures <= 10) {
                ADD_FAILURE() << factor << " * " << constantName << ": software " << std::hexfloat << software
                              << ", long double " << hardware;
            }
        }
    }

    void checkBoth(std::int64_t factor)
    {
        check(factor, extendedPi, "pi");
        check(factor, extended3_14, "3.14");
    }

    long checked = 0;
    long failures = 0;
};

TEST(ExtendedProduct, ConstantsAreTheLongDoubleConstants)
{
    if (!longDoubleIsExtended) {
        GTEST_SKIP() << "long double has no 64-bit mantissa here";
    }
    // With the top bit set the mantissa and exponent are unique, so equal
    // values mean equal fields.
    EXPECT_EQ(extendedPi.mantissa >> 63, 1u);
    EXPECT_EQ(extended3_14.mantissa >> 63, 1u);
    EXPECT_EQ(std::ldexp(static_cast<long double>(extendedPi.mantissa), extendedPi.exponent), 3.1415926535897932385L);
    EXPECT_EQ(std::ldexp(static_cast<long double>(extended3_14.mantissa), extended3_14.exponent), 3.14L);
}

TEST(ExtendedProduct, SoftwareAgreesWithLongDoubleForEveryRadiusUpTo100000)
{
    if (!longDoubleIsExtended) {
        GTEST_SKIP() << "long double has no 64-bit mantissa here";
    }
    AgreementCheck agreement;
    for (std::int64_t sugar = -100000; sugar <= 100000; ++sugar) {
        agreement.check(2 * sugar, extendedPi, "pi");
        agreement.check(sugar * sugar, extended3_14, "3.14");
    }
    EXPECT_EQ(agreement.failures, 0) << "of " << agreement.checked;
}

TEST(ExtendedProduct, SoftwareAgreesWithLongDoubleAcrossTheWholeRange)
{
    if (!longDoubleIsExtended) {
        GTEST_SKIP() << "long double has no 64-bit mantissa here";
    }
    AgreementCheck agreement;

    // Random bits shifted by a random amount, so that every magnitude from
    // 1 to 2^63 (INT64_MIN included) turns up about equally often.
    std::mt19937_64 random(20240517);
    for (int i = 0; i < 3000000; ++i) {
        std::uint64_t bits = random();
        int shift = static_cast<int>(random() % 64);
        agreement.checkBoth(static_cast<std::int64_t>(bits >> shift));
    }

    // Powers of two and their neighbours: the longest carries and the
    // shortest products.
    std::vector<std::int64_t> edges = {0, std::numeric_limits<std::int64_t>::max(),
                                       -std::numeric_limits<std::int64_t>::max(),
                                       std::numeric_limits<std::int64_t>::min()};
    for (int k = 0; k < 63; ++k) {
        std::int64_t power = std::int64_t{1} << k;
        for (std::int64_t factor : {power, power - 1, power + 1}) {
            edges.push_back(factor);
            edges.push_back(-factor);
        }
    }
    for (std::int64_t factor : edges) {
        agreement.checkBoth(factor);
    }

    EXPECT_EQ(agreement.failures, 0) << "of " << agreement.checked;
}

// The circle constants never round up out of 64 bits, but other constants
// do: each of these products lies just below a power of two and rounds up to
// it at 64 bits.
TEST(ExtendedProduct, RoundingUpCanCarryIntoANewBit)
{
    struct Case {
        std::int64_t factor;
        std::uint64_t mantissa;
        double expected;
    };
    const Case cases[] = {
        {9, 0xE38E38E38E38E38Eu, 0x1p5},              // 2^67 - 2
        {1029, 0xFEC18E0E6DF68BD1u, 0x1p12},          // 2^74 - 235
        {1048578, 0xFFFFE00003FFFF80u, 0x1p22},       // 2^84 - 256
        {1099511627778, 0xFFFFFFFFFE000000u, 0x1p42}, // 2^104 - 2^26
        {-1099511627778, 0xFFFFFFFFFE000000u, -0x1p42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.factor << " * " << std::hex << c.mantissa);
        ExtendedConstant constant{c.mantissa, -62};
        EXPECT_EQ(extendedProductInSoftware(c.factor, constant), c.expected);
        if (longDoubleIsExtended) {
            EXPECT_EQ(extendedProductInHardware(c.factor, constant), c.expected);
        }
    }
}

TEST(ExtendedProduct, SignFollowsTheFactor)
{
    EXPECT_EQ(bitsOf(extendedProductInSoftware(0, extendedPi)), 0u);
    EXPECT_EQ(extendedProductInSoftware(-10, extendedPi), -extendedProductInSoftware(10, extendedPi));
    EXPECT_EQ(extendedProductInSoftware(std::numeric_limits<std::int64_t>::min(), extended3_14), -0x1.91eb851eb851fp+64);
}

} // namespace
