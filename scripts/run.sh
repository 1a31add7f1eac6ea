#!/bin/bash
# Installs what is missing, builds the program and the two tools it needs
# (nothing else: scripts/test.sh builds the tests, benchmarks and fuzz
# replays), makes the demonstration database in build/demo-db, registers it
# as the installed database (when none is registered yet, or the registered
# directory is gone or holds no marker file) and starts Trevalonder7.
# Usage: scripts/run.sh [program arguments...]
# Extra CMake options may be given in TREV_CMAKE_ARGS, the number of build
# jobs in TREV_JOBS (default: Ninja's, the processors and two more).
# A start with nothing to rebuild runs three processes before the program
# (bash itself, named directly rather than through env; Ninja; the
# registration): each one costs milliseconds.
set -euo pipefail
# The project's folder, found without starting a process (the program starts
# in the caller's folder: a relative /B stays relative to it).
here=$PWD
case $0 in */*) CDPATH= cd -- "${0%/*}/.." ;; *) CDPATH= cd -- "$(dirname -- "$(command -v -- "$0")")/.." ;; esac
root=$PWD
CDPATH= cd -- "$here"
build=$root/build
# shellcheck source=scripts/deps.sh
source "$root/scripts/deps.sh"
trev_install_deps

# shellcheck disable=SC2086
trev_configure "$root" "$build" ${TREV_CMAKE_ARGS:-}
# Ninja itself: "cmake --build" would add a few tenths of a second to every
# start. demo_db writes the demonstration database (and the first choice of
# devices on it) again only when its maker changed or its marker file is gone.
ninja -C "$build" ${TREV_JOBS:+-j "$TREV_JOBS"} trevalonder7 trev_register_db demo_db

demo=$build/demo-db
# Writes "DataBase" into the current user's settings when they have none (with
# a first choice of devices on the demo, so that the first window shows a
# verdict), or when theirs names no database any more (and says so).
mapfile -t selection <"$build/demo-db.selection"
"$build/tools/trev_register_db" "$demo" "${selection[@]}"

exec "$build/app/trevalonder7" "$@"
