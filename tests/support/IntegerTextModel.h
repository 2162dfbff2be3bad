#pragma once

// Which texts StrToInt accepts and what it makes of them, worked out apart
// from its implementation: a state machine over the characters, the decimal
// value in 64-bit arithmetic. The fuzz target checks StrToInt against it;
// the window tests predict the programs' answers with it.

#include <cstdint>
#include <optional>
#include <string_view>

inline std::optional<std::int32_t> integerValueOf(std::string_view text)
{
    enum class State {
        Blanks,   // nothing but blanks so far
        Signed,   // after the sign
        LeadZero, // a first digit 0: decimal, or the start of "0x"
        Decimal,
        HexPrefix, // after "$", "x", "X", "0x" or "0X"
        Hex,
    };
    State state = State::Blanks;
    bool negative = false;
    std::int64_t decimal = 0; // stops growing past the 32-bit range
    std::uint64_t pattern = 0;
    int hexDigits = 0;

    for (const char c : text) {
        const bool isDecimal = c >= '0' && c <= '9';
        const int hex = isDecimal              ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
        const bool isHexMark = c == '$' || c == 'x' || c == 'X';
        switch (state) {
        case State::Blanks:
            if (c == ' ')
                break;
            if (c == '+' || c == '-') {
                negative = c == '-';
                state = State::Signed;
                break;
            }
            [[fallthrough]];
        case State::Signed:
            if (c == '0')
                state = State::LeadZero;
            else if (isDecimal) {
                decimal = c - '0';
                state = State::Decimal;
            } else if (isHexMark)
                state = State::HexPrefix;
            else
                return std::nullopt;
            break;
        case State::LeadZero:
            if (c == 'x' || c == 'X')
                state = State::HexPrefix;
            else if (isDecimal) {
                decimal = c - '0';
                state = State::Decimal;
            } else
                return std::nullopt;
            break;
        case State::Decimal:
            if (!isDecimal)
                return std::nullopt;
            if (decimal <= (std::int64_t{1} << 32))
                decimal = decimal * 10 + (c - '0');
            break;
        case State::HexPrefix:
        case State::Hex:
            if (hex < 0 || ++hexDigits > 8)
                return std::nullopt;
            pattern = pattern * 16 + static_cast<std::uint64_t>(hex);
            state = State::Hex;
            break;
        }
    }

    switch (state) {
    case State::LeadZero:
        return 0;
    case State::Decimal: {
        const std::int64_t value = negative ? -decimal : decimal;
        if (value < INT32_MIN || value > INT32_MAX)
            return std::nullopt;
        return static_cast<std::int32_t>(value);
    }
    case State::Hex: {
        // A 32-bit pattern; the sign negates it modulo 2^32.
        auto bits = static_cast<std::uint32_t>(pattern);
        if (negative)
            bits = 0u - bits;
        return static_cast<std::int32_t>(bits);
    }
    default:
        return std::nullopt;
    }
}
