#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite: the release build, the debug build with
# address and undefined-behaviour sanitizers, the developer build (developer panels in),
# then a short run of every fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
KELVANE_WITH_FUZZ=1 ./scripts/setup.sh
jobs="$(nproc)"
werror=()
if [ -n "${CI:-}" ]; then werror=(-DKELVANE_WERROR=ON); fi

cmake --preset release "${werror[@]}" >/dev/null
cmake --build build/release -j"$jobs"
ctest --test-dir build/release --output-on-failure -j"$jobs"

cmake --preset debug "${werror[@]}" >/dev/null
cmake --build build/debug -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/debug --output-on-failure -j"$jobs"

cmake --preset dev "${werror[@]}" -DKELVANE_BENCH=OFF >/dev/null
cmake --build build/dev -j"$jobs"
ctest --test-dir build/dev --output-on-failure -j"$jobs"

if [ -x scripts/fuzz-short.sh ]; then
  ./scripts/fuzz-short.sh
fi
