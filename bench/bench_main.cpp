// Runs the benchmarks, then the registered reports (see bench_report.h).
#include <benchmark/benchmark.h>

#include "bench/bench_report.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench::RunReports();
    return 0;
}
