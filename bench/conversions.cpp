// The run-time library's conversions that every click goes through, against
// the standard library's own conversion of the same value as the floor.

#include "bench/FloorRatios.h"
#include "framework/runtime/Conversions.h"
#include "framework/runtime/DecimalDigits.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <string>

namespace {

// What a user types into the fields, and what the shapes' areas look like.
const std::string typedNumber = "12345";
constexpr double area = 78.539816339744831; // a circle of radius 5

void strToInt(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(StrToInt(typedNumber));
}

void fromChars(benchmark::State& state)
{
    for (auto _ : state) {
        int value = 0;
        std::from_chars(typedNumber.data(), typedNumber.data() + typedNumber.size(), value);
        benchmark::DoNotOptimize(value);
    }
}

void floatToStr(benchmark::State& state)
{
    double value = area;
    for (auto _ : state) {
        benchmark::DoNotOptimize(value);
        benchmark::DoNotOptimize(FloatToStr(value));
    }
}

// The rounding to 15 digits that FloatToStr starts with, into a string.
void toChars(benchmark::State& state)
{
    double value = area;
    for (auto _ : state) {
        benchmark::DoNotOptimize(value);
        char buffer[32];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
        benchmark::DoNotOptimize(std::string(buffer, result.ptr));
    }
}

// The digits as the browser build gets them, with no floating-point
// to_chars: exact integer arithmetic, against to_chars as the floor.
void exactDigits(benchmark::State& state)
{
    double value = area;
    for (auto _ : state) {
        benchmark::DoNotOptimize(value);
        benchmark::DoNotOptimize(decimalDigitsByExactArithmetic(value));
    }
}

} // namespace

BENCHMARK(strToInt);
BENCHMARK(fromChars);
BENCHMARK(floatToStr);
BENCHMARK(toChars);
BENCHMARK(exactDigits);

int main(int argc, char** argv)
{
    return runAgainstFloors(argc, argv,
                            {{"strToInt", "fromChars"}, {"floatToStr", "toChars"}, {"exactDigits", "toChars"}});
}
