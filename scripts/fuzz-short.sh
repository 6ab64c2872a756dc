#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz preset, clang) and gives each a short, bounded run
# against its seed corpus. Exits non-zero when a target finds a crash, a leak or undefined
# behaviour; the input that did it is left in build/fuzz/artifacts/.
#   FUZZ_RUNS=20000 FUZZ_SECONDS=10 ./scripts/fuzz-short.sh
set -euo pipefail
cd "$(dirname "$0")/.."

runs="${FUZZ_RUNS:-20000}"
seconds="${FUZZ_SECONDS:-10}"

cmake --preset fuzz >/dev/null
cmake --build build/fuzz -j"$(nproc)"

artifacts="build/fuzz/artifacts"
mkdir -p "$artifacts"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

status=0
for src in fuzz/*_fuzz.cpp; do
  name="$(basename "$src" .cpp)"          # prefs_fuzz
  target="build/fuzz/${name//_/-}"        # build/fuzz/prefs-fuzz
  seeds="fuzz/corpus/${name%_fuzz}"       # fuzz/corpus/prefs
  work="$scratch/${name%_fuzz}"
  mkdir -p "$work"
  echo "== $(basename "$target"): $runs runs or $seconds s"
  # New inputs go to the scratch folder first, so the seed corpus stays as committed.
  if ! "$target" -runs="$runs" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       -print_final_stats=1 -artifact_prefix="$artifacts/${name%_fuzz}-" \
       "$work" "$seeds" 2>"$scratch/$name.log"; then
    echo "!! $(basename "$target") found a fault:"
    tail -n 40 "$scratch/$name.log"
    status=1
  else
    grep -E "stat::number_of_executed_units|cov:" "$scratch/$name.log" | tail -n 2 || true
  fi
done
exit "$status"
