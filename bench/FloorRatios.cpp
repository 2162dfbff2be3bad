/*
 * Runs the registered benchmarks once and sets each one's median against that of its floor.
 * Command-line flags go to the library, which hands finished runs to a reporter; the reporter
 * prints them and files one time in nanoseconds under each function name. The comparisons are then
 * looked up by those names, so their strings must equal the registered ones exactly.
 */
#include "bench/FloorRatios.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <type_traits>
#include <unistd.h>

namespace {

enum class Outcome { measured, skipped, failed };

// libbenchmark 1.8 replaced a run's error_occurred by skipped, which also
// tells a benchmark that skipped itself (SkipWithMessage) from one that
// failed (SkipWithError): Debian 12 has 1.7, Debian 13 1.9.
template <typename BenchmarkRun>
Outcome outcome(const BenchmarkRun& run)
{
    // The test needs a template: only there is the branch not taken left uninstantiated, so a
    // member the installed library lacks does not stop the build.
    if constexpr (requires { run.skipped; }) {
        using Skipped = std::remove_cvref_t<decltype(run.skipped)>;
        if (run.skipped == Skipped::SkippedWithError)
            return Outcome::failed;
        return run.skipped ? Outcome::skipped : Outcome::measured;
    } else {
        return run.error_occurred ? Outcome::failed : Outcome::measured;
    }
}

// The adjusted time is per iteration but in the run's own unit, so 2.5 from a microsecond
// benchmark becomes 2500 here; without this, ratios between benchmarks of different units would be
// wrong.
double nanoseconds(const benchmark::BenchmarkReporter::Run& run)
{
    switch (run.time_unit) {
    case benchmark::kNanosecond:
        return run.GetAdjustedRealTime();
    case benchmark::kMicrosecond:
        return run.GetAdjustedRealTime() * 1e3;
    case benchmark::kMillisecond:
        return run.GetAdjustedRealTime() * 1e6;
    case benchmark::kSecond:
        return run.GetAdjustedRealTime() * 1e9;
    }
    return run.GetAdjustedRealTime();
}

// The console table as usual, and each benchmark's median wall-clock time
// per iteration (a click's work includes Qt's helper threads); with a single
// repetition, that repetition's.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    // Colour only on a terminal, so that redirected output holds no escape codes.
    MedianReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            switch (outcome(run)) {
            case Outcome::failed:
                failed_ = true;
                break;
            case Outcome::skipped:
                break;
            case Outcome::measured:
                // A median always overwrites, a plain repetition only fills an empty place:
                // repetitions of 5, 7 and 6 store 5 first, then the median 6.
                if (run.run_type == Run::RT_Aggregate ? run.aggregate_name == "median"
                                                      : !medians_.count(run.run_name.function_name))
                    medians_[run.run_name.function_name] = nanoseconds(run);
                break;
            }
        }
    }

    const std::map<std::string, double>& medians() const { return medians_; }
    bool failed() const { return failed_; }

private:
    std::map<std::string, double> medians_;
    bool failed_ = false;
};

} // namespace

int runAgainstFloors(int argc, char** argv, const std::vector<FloorComparison>& comparisons)
{
    std::vector<char*> arguments{argv[0]};
    // Writable arrays, because Initialize takes char** and a string literal does not convert to
    // char*.
    static char repetitions[] = "--benchmark_repetitions=15";
#ifdef ALAKZAT_BENCHMARK_MIN_TIME_UNIT
    static char shortRuns[] = "--benchmark_min_time=0.1s";
#else
    static char shortRuns[] = "--benchmark_min_time=0.1";
#endif
    static char interleaved[] = "--benchmark_enable_random_interleaving=true";
    static char mediansOnly[] = "--benchmark_report_aggregates_only=true";
    arguments.insert(arguments.end(), {repetitions, shortRuns, interleaved, mediansOnly});
    arguments.insert(arguments.end(), argv + 1, argv + argc);
    int count = static_cast<int>(arguments.size());
    // Initialize takes out the flags it knows and lowers count to match, so whatever is left after
    // the program's name is unrecognized.
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data()))
        return 2;

    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nMedian time per iteration, and as a multiple of its floor's from this run:\n");
    for (const auto& comparison : comparisons) {
        const auto measured = reporter.medians().find(comparison.benchmark);
        const auto floor = reporter.medians().find(comparison.floor);
        // A benchmark that failed or skipped itself can lack a median too.
        if (measured == reporter.medians().end() || floor == reporter.medians().end())
            continue; // filtered out
        std::printf("  %-36s %10.0f ns  %7.3f x  %s\n", comparison.benchmark.c_str(), measured->second,
                    measured->second / floor->second, comparison.floor.c_str());
    }
    // A skipped benchmark leaves the status at 0; one failed run is enough for 1.
    return reporter.failed() ? 1 : 0;
}
