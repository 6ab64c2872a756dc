// Entry point of kelvane-bench; every bench/*.cpp adds its own cases.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
