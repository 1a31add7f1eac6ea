#!/usr/bin/env bash
# Usage: scripts/test.sh [build-dir]
#        scripts/test.sh --help | -h
# Installs the Debian packages that are missing, builds everything in the
# build folder (default: build/) and runs every test with CTest, windows
# under Qt's offscreen platform.
# Extra CMake options may be given in TREV_CMAKE_ARGS, the number of build
# and test jobs in TREV_JOBS (default: all processors). Builds of one build
# folder take turns.

# Started by another shell ("sh scripts/test.sh"), the script starts again with
# bash: up to there it is plain sh.
if [ -z "${BASH_VERSION-}" ]; then
    if [ -r "$0" ] && command -v bash >/dev/null 2>&1; then exec bash "$0" "$@"; fi
    echo "test.sh needs bash: run it as scripts/test.sh" >&2
    exit 1
fi
set -euo pipefail
self=$(readlink -f -- "$0")
root=${self%/*/*}
build=$root/build
# shellcheck source=scripts/deps.sh
source "$root/scripts/deps.sh"
trev_check_options "$self" "" "" "$@"
if [ $# -gt 1 ]; then
    echo "test.sh: one build folder at most; see $TREV_STARTED_AS --help" >&2
    exit 2
fi
[ $# -eq 0 ] || build=$1
trev_install_deps

jobs=${TREV_JOBS:-$(nproc)}
trev_lock_build "$build"
# shellcheck disable=SC2086
trev_configure "$root" "$build" ${TREV_CMAKE_ARGS:-}
cmake --build "$build" --parallel "$jobs"
trev_unlock_build
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure --parallel "$jobs" --timeout 300
