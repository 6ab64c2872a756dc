// The one entry point of kelvane-bench; benchmarks register themselves from their files.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
