#!/usr/bin/env bash
# Installs the Debian packages Kelvane builds and runs with, when they are missing.
# As root it uses apt-get; otherwise sudo when available; otherwise it prints the command.
set -euo pipefail

PACKAGES=(
  cmake g++ pkg-config make
  libsdl2-dev libsdl2-ttf-dev libpng-dev
  libbox2d-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core
)
# Fuzzing and leak checks use clang's runtime; optional for playing.
OPTIONAL=(clang libclang-rt-14-dev)

missing=()
for p in "${PACKAGES[@]}" ${KELVANE_WITH_FUZZ:+"${OPTIONAL[@]}"}; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing missing packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
elif command -v sudo >/dev/null 2>&1; then
  sudo apt-get update -qq
  sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "Please run as root:"
  echo "  apt-get update && apt-get install -y ${missing[*]}"
  exit 1
fi
