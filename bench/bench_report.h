#pragma once
// Extra result lines a benchmark file prints after Google Benchmark has run:
// "ratio NAME=VALUE". Each file registers a function that measures and prints.
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace bench {

/// A function that makes its own measurements and prints its lines.
using Report = std::function<void()>;

inline std::vector<std::pair<std::string, Report>>& Reports() {
    static std::vector<std::pair<std::string, Report>> reports;
    return reports;
}

/// Registers a report under a name; returns true so it can seed a static.
inline bool AddReport(std::string name, Report report) {
    Reports().emplace_back(std::move(name), std::move(report));
    return true;
}

/// Prints one "ratio NAME=VALUE" line.
inline void PrintRatio(const std::string& name, double value) {
    std::printf("ratio %s=%.3f\n", name.c_str(), value);
    std::fflush(stdout);
}

/// Runs every registered report in registration order.
inline void RunReports() {
    for (auto& [name, report] : Reports()) report();
}

}  // namespace bench
