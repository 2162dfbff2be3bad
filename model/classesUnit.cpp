#include "model/classesUnit.h"

#include "framework/runtime/Conversions.h"
#include "framework/runtime/Exceptions.h"
#include "model/ExtendedProduct.h"

#include <cstdint>
#include <utility>

// TShape

TShape::TShape(std::string name) { this->name = std::move(name); }

void TShape::calcKerulet() { throw EAbstractError(); }

void TShape::calcTerulet() { throw EAbstractError(); }

#ifdef SHAPES_DESCRIBE_THEMSELVES
std::string TShape::asString() const { return "A kiválasztott elem típusa TShape"; }
#endif

std::string TShape::getName() const { return name; }

// TSquare

TSquare::TSquare(std::string name, int a, int b) : TShape(std::move(name))
{
    this->a = a;
    this->b = b;
    calcKerulet();
    calcTerulet();
}

// The sides are 32-bit, so the sum and the product are formed in 64 bits,
// where they cannot overflow.
void TSquare::calcKerulet()
{
    std::int64_t sum = std::int64_t{a} + b;
    kerulet = static_cast<double>(sum * 2);
}

void TSquare::calcTerulet()
{
    std::int64_t product = std::int64_t{a} * b;
    terulet = static_cast<double>(product);
}

#ifdef SHAPES_DESCRIBE_THEMSELVES
std::string TSquare::asString() const
{
    return "A kiválasztott elem típusa TSquare. Kerülete: " + FloatToStr(kerulet) + " Területe: " + FloatToStr(terulet) +
           ".";
}
#endif

// TCircle

TCircle::TCircle(std::string name, int sugar) : TShape(std::move(name))
{
    this->sugar = sugar;
    calcKerulet();
    calcTerulet();
}

// The diameter is exact in 64 bits; pi is held with a 64-bit mantissa, so
// the digits come out as on a machine with 80-bit long double.
void TCircle::calcKerulet()
{
    std::int64_t diameter = std::int64_t{sugar} * 2;
    kerulet = extendedProduct(diameter, extendedPi);
}

// The area uses 3.14, not pi. The square is at most 2^62: exact in 64 bits.
void TCircle::calcTerulet()
{
    std::int64_t square = std::int64_t{sugar} * sugar;
    terulet = extendedProduct(square, extended3_14);
}

#ifdef SHAPES_DESCRIBE_THEMSELVES
std::string TCircle::asString() const
{
    return "A kiválasztott elem típusa TCircle. Kerülete: " + FloatToStr(kerulet) + " Területe: " + FloatToStr(terulet) +
           ".";
}
#endif
