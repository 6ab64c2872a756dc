#include <benchmark/benchmark.h>

#include <vector>

#include "bench/bench_ratio.h"

namespace kelvane_bench {

namespace {
std::vector<RatioPrinter>& Printers() {
    static std::vector<RatioPrinter> printers;
    return printers;
}
}  // namespace

bool RegisterRatioPrinter(RatioPrinter printer) {
    Printers().push_back(printer);
    return true;
}

void PrintRatios() {
    for (RatioPrinter p : Printers()) p();
}

}  // namespace kelvane_bench

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    kelvane_bench::PrintRatios();
    benchmark::Shutdown();
    return 0;
}
