#!/usr/bin/env bash
# Sets up, builds the release game and starts it. Extra arguments go to the game
# (for example --headless --frames 600, or --data-dir DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake --preset release >/dev/null
cmake --build build/release -j"$(nproc)" --target kelvane
if [ $# -eq 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: running the headless game instead (see README for options)."
  exec ./build/release/kelvane --headless --frames 600
fi
exec ./build/release/kelvane "$@"
