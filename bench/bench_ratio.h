#pragma once
// Ratio lines: benchmarks that compare two runs register a printer; after all
// benchmarks have run, main calls every printer, which prints "ratio NAME=VALUE".
// `kelvane-bench --ratio_filter=startup --benchmark_filter=none` prints one ratio alone.
#include <cstdio>

namespace kelvane_bench {

using RatioPrinter = void (*)();

/// Adds a printer that main calls after the benchmarks; `ratios` names the ratio lines it
/// prints (space separated) for --ratio_filter. Returns true to seed a static.
bool RegisterRatioPrinter(RatioPrinter printer, const char* ratios = "");
/// Calls the registered printers in registration order: all of them, or with a filter
/// (the --ratio_filter=TEXT argument) those with a ratio name containing the text.
void PrintRatios(const char* filter = nullptr);

/// Prints one line "ratio NAME=VALUE".
inline void PrintRatio(const char* name, double value) {
    std::printf("ratio %s=%.3f\n", name, value);
    std::fflush(stdout);
}

}  // namespace kelvane_bench
