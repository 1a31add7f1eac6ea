#!/usr/bin/env bash
# Installs what is missing, builds the program and the two tools it needs
# (nothing else: scripts/test.sh builds the tests, benchmarks and fuzz
# replays), makes the demonstration database in build/demo-db, registers it
# as the installed database (when none is registered yet, or the registered
# directory is gone or holds no marker file) and starts Trevalonder7.
# Usage: scripts/run.sh [program arguments...]
# Extra CMake options may be given in TREV_CMAKE_ARGS, the number of build
# jobs in TREV_JOBS (default: all processors).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build
# shellcheck source=scripts/deps.sh
source "$root/scripts/deps.sh"
trev_install_deps

# shellcheck disable=SC2086
trev_configure "$root" "$build" ${TREV_CMAKE_ARGS:-}
# Ninja itself: "cmake --build" would add a few tenths of a second to every start.
ninja -C "$build" -j "${TREV_JOBS:-$(nproc)}" trevalonder7 trev_make_demo_db trev_register_db

demo=$build/demo-db
"$build/tools/trev_make_demo_db" "$demo" >/dev/null
# Writes "DataBase" into the current user's settings when they have none (with
# a first choice of devices on the demo, so that the first window shows a
# verdict), or when theirs names no database any more (and says so).
mapfile -t selection < <("$build/tools/trev_make_demo_db" --selection)
"$build/tools/trev_register_db" "$demo" "${selection[@]}"

exec "$build/app/trevalonder7" "$@"
