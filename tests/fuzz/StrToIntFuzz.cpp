// StrToInt against an independent reading of the accepted forms: a text is
// accepted exactly when it has one of them, with the value they denote, and
// is otherwise refused with the message that names it.

#include "framework/runtime/Conversions.h"
#include "framework/runtime/Exceptions.h"
#include "tests/support/IntegerTextModel.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

[[noreturn]] void fail(const char* what, const std::string& text)
{
    std::fprintf(stderr, "StrToInt: %s for the text of %zu bytes:", what, text.size());
    for (const unsigned char c : text)
        std::fprintf(stderr, " %02x", c);
    std::fprintf(stderr, "\n");
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto expected = integerValueOf(text);
    try {
        const int value = StrToInt(text);
        if (!expected)
            fail("accepted a text of no accepted form", text);
        if (value != *expected)
            fail("wrong value", text);
    } catch (const EConvertError& error) {
        if (expected)
            fail("refused a text of an accepted form", text);
        if (error.Message != "'" + text + "' is not a valid integer value")
            fail("wrong message", text);
    }

    // Every 32-bit value's own decimal text reads back as it.
    if (size >= 4) {
        std::int32_t value;
        std::memcpy(&value, data, sizeof value);
        const std::string written = IntToStr(value);
        if (integerValueOf(written) != value || StrToInt(written) != value)
            fail("IntToStr does not read back", written);
    }
    return 0;
}
