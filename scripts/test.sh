#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
# Usage: scripts/test.sh [build-dir]   (default: build)
# Extra CMake options may be given in TREV_CMAKE_ARGS.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
# shellcheck source=scripts/deps.sh
source "$root/scripts/deps.sh"
trev_install_deps

# shellcheck disable=SC2086
cmake -S "$root" -B "$build" -G Ninja ${TREV_CMAKE_ARGS:-}
cmake --build "$build" --parallel "$(nproc)"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --timeout 300
