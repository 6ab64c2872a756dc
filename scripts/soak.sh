#!/usr/bin/env bash
# The long soak: builds the game and plays a long varied session on one fresh data folder,
# the game quitting and starting again every few hundred level attempts, every launch
# checked (crashes, sanitizer reports, errors, memory after each board unload, the level
# flow and the saved preferences across relaunches). See kelvane-soak --help.
#
#   ./scripts/soak.sh [release|debug] [ATTEMPTS] [more kelvane-soak options]
#
# The debug build runs with the address, leak and undefined-behaviour sanitizers. Each
# launch's output is kept in build/<preset>/soak/logs.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-release}"
attempts="${2:-2000}"
shift $(($# < 2 ? $# : 2))
case "$preset" in
  release | debug) ;;
  *)
    echo "usage: $0 [release|debug] [ATTEMPTS] [kelvane-soak options]" >&2
    exit 2
    ;;
esac
case "$attempts" in
  '' | *[!0-9]*)
    echo "ATTEMPTS must be a whole number, got \"$attempts\"" >&2
    exit 2
    ;;
esac

./scripts/setup.sh
cmake --preset "$preset" >/dev/null
cmake --build "build/$preset" -j"$(nproc)" --target kelvane kelvane-soak

out="build/$preset/soak"
rm -rf "$out"
mkdir -p "$out"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
exec "build/$preset/kelvane-soak" --data-dir "$out/data" --log-dir "$out/logs" \
  --attempts "$attempts" --launch-length 400 "$@"
