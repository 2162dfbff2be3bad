#pragma once

#include "framework/runtime/TObject.h"

#include <exception>
#include <string>

// Base of the run-time library's errors. The message is the text the standard
// error report shows.
class Exception : public TObject, public std::exception {
public:
    explicit Exception(std::string message) : Message(std::move(message)) {}

    const char* what() const noexcept override { return Message.c_str(); }

    std::string Message;
};

// A text that is not a number of the form a conversion expects.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// A call of an operation that a class declares but does not implement.
class EAbstractError : public Exception {
public:
    EAbstractError() : Exception("Abstract Error") {}
};
