#pragma once

#include "framework/runtime/TObject.h"

#include <string>

// The shape model. Each program builds this module its own way: alakzat-poli
// with SHAPES_DESCRIBE_THEMSELVES defined, so that every class has the virtual
// asString, and alakzat-tipus without it, where the window tests the class.

class TShape : public TObject {
public:
    explicit TShape(std::string name);

    // Abstract: a plain TShape (the placeholder of an empty slot) has no
    // dimensions to compute from; calling either throws EAbstractError.
    virtual void calcKerulet();
    virtual void calcTerulet();
#ifdef SHAPES_DESCRIBE_THEMSELVES
    virtual std::string asString() const;
#endif

    std::string getName() const;

    std::string name;
    double kerulet = 0;
    double terulet = 0;
};

// Offered to the user as "Négyzet", but the two sides are independent: the
// formulas are those of a rectangle.
class TSquare : public TShape {
public:
    TSquare(std::string name, int a, int b);

    void calcKerulet() override;
    void calcTerulet() override;
#ifdef SHAPES_DESCRIBE_THEMSELVES
    std::string asString() const override;
#endif

    int a = 0;
    int b = 0;
};

class TCircle : public TShape {
public:
    TCircle(std::string name, int sugar);

    void calcKerulet() override;
    void calcTerulet() override;
#ifdef SHAPES_DESCRIBE_THEMSELVES
    std::string asString() const override;
#endif

    int sugar = 0;
};
