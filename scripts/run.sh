#!/bin/bash
# Usage: scripts/run.sh [program arguments...]
#        scripts/run.sh --help | -h
# Installs the Debian packages that are missing, builds in build/ the program
# and the two tools it needs (nothing else: scripts/test.sh builds the tests,
# benchmarks and fuzz replays), makes the demonstration database in
# build/demo-db, registers it as the installed database (when none is
# registered yet, or the registered directory is gone or holds no marker
# file) and starts Trevalonder7 with the arguments given. The program's own
# switches begin with "/" (/A=tag /B=directory /W=number /LC=amperes); any
# other argument beginning with "-" is refused.
# Extra CMake options may be given in TREV_CMAKE_ARGS, the number of build
# jobs in TREV_JOBS (default: Ninja's, the processors and two more). Two
# starts at once build in turn, then both start the program.

# A start with nothing to rebuild runs four processes before the program
# (bash itself, named directly rather than through env; flock; Ninja; the
# registration): each one costs milliseconds.
set -euo pipefail
# The project's folder, found without starting a process unless the script
# was reached through a symbolic link (the program starts in the caller's
# folder: a relative /B stays relative to it).
here=$PWD
self=$0
case $self in */*) ;; *) self=$(command -v -- "$self") ;; esac
if [ -L "$self" ]; then self=$(readlink -f -- "$self"); fi
CDPATH='' cd -P -- "${self%/*}/.."
root=$PWD
CDPATH='' cd -- "$here"
build=$root/build
# shellcheck source=scripts/deps.sh
source "$root/scripts/deps.sh"
trev_check_options "$root/scripts/run.sh" "" "the program's own switches begin with \"/\"" "$@"
trev_install_deps

trev_lock_build "$build"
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
trev_unlock_build

exec "$build/app/trevalonder7" "$@"
