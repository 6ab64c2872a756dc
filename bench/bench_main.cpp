/*
 * Runs the Google Benchmark cases first and the registered ratio printers after them. main takes
 * its own filter option out of the arguments before Google Benchmark sees them, because an option
 * unknown to that library ends the program with status 1. A printer registered without ratio names
 * runs only when the filter is absent or empty.
 */
#include <benchmark/benchmark.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bench_ratio.h"

namespace kelvane_bench {

namespace {
struct Entry {
    RatioPrinter printer;
    std::string ratios;
};
std::vector<Entry>& Printers() {
    // Built on the first call, so registrations made while other files' statics initialise find a
    // ready vector in whatever order those files run.
    static std::vector<Entry> printers;
    return printers;
}
}  // namespace

bool RegisterRatioPrinter(RatioPrinter printer, const char* ratios) {
    Printers().push_back({printer, ratios ? ratios : ""});
    return true;
}

void PrintRatios(const char* filter) {
    for (const Entry& e : Printers()) {
        bool run = !filter || !*filter;
        std::istringstream names(e.ratios);
        for (std::string name; !run && names >> name;) run = name.find(filter) != std::string::npos;
        if (run) e.printer();
    }
}

}  // namespace kelvane_bench

int main(int argc, char** argv) {
    // --ratio_filter=TEXT is ours; the rest goes to Google Benchmark.
    const char* ratioFilter = nullptr;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && std::strncmp(argv[i], "--ratio_filter=", 15) == 0)
            ratioFilter = argv[i] + 15;
        else
            args.push_back(argv[i]);
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    benchmark::RunSpecifiedBenchmarks();
    kelvane_bench::PrintRatios(ratioFilter);
    benchmark::Shutdown();
    return 0;
}
