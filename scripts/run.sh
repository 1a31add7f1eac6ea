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

# Started by another shell ("sh scripts/run.sh"), the script starts again with
# bash: up to there it is plain sh.
if [ -z "${BASH_VERSION-}" ]; then
    if [ -r "$0" ] && command -v bash >/dev/null 2>&1; then exec bash "$0" "$@"; fi
    echo "run.sh needs bash: run it as scripts/run.sh" >&2
    exit 1
fi
# A start with nothing to rebuild runs four processes before the program
# (bash itself, named directly rather than through env; flock; Ninja; the
# registration): each one costs milliseconds.
set -euo pipefail
# The project's folder, found without starting a process unless the script
# was reached through a symbolic link (the program starts in the caller's
# folder: a relative /B stays relative to it).
here=$PWD
self=$0
# A name without a slash ("bash run.sh") is a file of the current folder, or
# else one found on the PATH, as bash found it.
case $self in */*) ;; *) if [ -e "$self" ]; then self=./$self; else self=$(command -v -- "$self"); fi ;; esac
if [ -L "$self" ]; then self=$(readlink -f -- "$self"); fi
CDPATH='' cd -P -- "${self%/*}/.."
root=$PWD
CDPATH='' cd -- "$here"
build=$root/build
# shellcheck source=scripts/deps.sh
source "$root/scripts/deps.sh"
trev_check_options "$root/scripts/run.sh" "" "the program's own switches begin with \"/\"" "$@"
# The program needs a display: without one it would abort once built. Said
# before anything is installed or built.
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]; then
    inner="exec $TREV_STARTED_AS"
    inner=${inner//\'/\'\\\'\'}
    packages=""
    command -v xvfb-run >/dev/null && command -v openbox >/dev/null ||
        packages=" (as root first: apt-get install --no-install-recommends xvfb xauth openbox)"
    echo "run.sh: no display (none of DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM is set); start it in a virtual X server$packages: xvfb-run -a -s \"-screen 0 1280x1024x24\" sh -c 'openbox >/dev/null 2>&1 & $inner'" >&2
    exit 1
fi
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
