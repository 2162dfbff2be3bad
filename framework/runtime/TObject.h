#pragma once

// The root of every class of the framework and of the programs. It gives each
// object a virtual destructor and run-time type information, which is all the
// programs need of it: deletion through a base pointer and class tests
// (dynamic_cast<TSquare*>(shape)).
class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = default;
    TObject& operator=(const TObject&) = default;
    virtual ~TObject() = default;
};
