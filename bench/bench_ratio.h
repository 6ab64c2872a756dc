#pragma once
// Ratio lines: benchmarks that compare two runs register a printer; after all
// benchmarks have run, main calls every printer, which prints "ratio NAME=VALUE".
#include <cstdio>

namespace kelvane_bench {

using RatioPrinter = void (*)();

/// Adds a printer that main calls after the benchmarks; returns true to seed a static.
bool RegisterRatioPrinter(RatioPrinter printer);
/// Calls every registered printer in registration order.
void PrintRatios();

/// Prints one line "ratio NAME=VALUE".
inline void PrintRatio(const char* name, double value) {
    std::printf("ratio %s=%.3f\n", name, value);
    std::fflush(stdout);
}

}  // namespace kelvane_bench
