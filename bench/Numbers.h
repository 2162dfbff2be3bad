// Counts and goals that the benchmarks (and the tests' random sessions) take
// from the command line or the environment, read whole: "12abc", " 12",
// "+12", "-1" for a count and a value out of range are refused, never read
// as far as they go or wrapped around, and the caller stops with one line
// saying what the setting accepts (refusal), before it does anything.
#pragma once

#include <charconv>
#include <optional>
#include <string>
#include <string_view>

namespace checked {

// The value of the whole text, if it is a number from least to most (whole
// numbers for an integral Number; a NaN is refused too).
template <class Number>
std::optional<Number> number(std::string_view text, Number least, Number most)
{
    Number value{};
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc{} || stop != end || !(value >= least && value <= most))
        return std::nullopt;
    return value;
}

// "SETTING must be a whole number from LEAST to MOST, not 'TEXT'".
template <class Integer>
std::string refusal(std::string_view setting, std::string_view text, Integer least, Integer most)
{
    return std::string(setting) + " must be a whole number from " + std::to_string(least) + " to " +
           std::to_string(most) + ", not '" + std::string(text) + "'";
}

} // namespace checked
