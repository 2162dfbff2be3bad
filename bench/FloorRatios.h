#pragma once

// What the Google Benchmark programs of make bench share. The machine is
// shared and noisy, so absolute figures say little: every benchmark is run
// with a floor, the same kind of work without our code, repetitions of all of
// them interleaved in random order, and each result is quoted as the ratio of
// its median to its floor's median from the same run.

#include <string>
#include <vector>

struct FloorComparison {
    std::string benchmark;
    std::string floor;
};

// Runs the registered benchmarks (our defaults first, so that the command
// line can override them), prints Google Benchmark's own table and then one
// line per comparison. Returns the program's exit status.
int runAgainstFloors(int argc, char** argv, const std::vector<FloorComparison>& comparisons);
