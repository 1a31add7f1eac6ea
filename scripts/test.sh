#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
# Usage: scripts/test.sh [build-dir]   (default: build)
# Extra CMake options may be given in TREV_CMAKE_ARGS, the number of build
# and test jobs in TREV_JOBS (default: all processors).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
# shellcheck source=scripts/deps.sh
source "$root/scripts/deps.sh"
trev_install_deps

jobs=${TREV_JOBS:-$(nproc)}
# shellcheck disable=SC2086
trev_configure "$root" "$build" ${TREV_CMAKE_ARGS:-}
cmake --build "$build" --parallel "$jobs"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure --parallel "$jobs" --timeout 300
