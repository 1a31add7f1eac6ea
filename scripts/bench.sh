#!/usr/bin/env bash
# Usage: scripts/bench.sh [build-dir] [--benchmark_...=value...]
#        scripts/bench.sh --help | -h
# Builds the benchmarks in Release and runs every one of them. The build
# folder defaults to build-bench/; the options (for example
# --benchmark_filter=Verdict or --benchmark_repetitions=5) go to every
# program (with a filter, to the programs it matches a benchmark of).
# Extra CMake options may be given in TREV_CMAKE_ARGS, the number of build
# jobs in TREV_JOBS (default: all processors). Builds of one build folder
# take turns.

# Started by another shell ("sh scripts/bench.sh"), the script starts again with
# bash: up to there it is plain sh.
if [ -z "${BASH_VERSION-}" ]; then
    if [ -r "$0" ] && command -v bash >/dev/null 2>&1; then exec bash "$0" "$@"; fi
    echo "bench.sh needs bash: run it as scripts/bench.sh" >&2
    exit 1
fi
set -euo pipefail
self=$(readlink -f -- "$0")
root=${self%/*/*}
build=$root/build-bench
# shellcheck source=scripts/deps.sh
source "$root/scripts/deps.sh"
trev_check_options "$self" "--benchmark_*" "the programs take Google Benchmark's --benchmark_... options" "$@"
if [ $# -gt 0 ] && [ "${1#-}" = "$1" ]; then
    build=$1
    shift
fi
for a in "$@"; do
    if [ "${a#-}" = "$a" ]; then
        echo "bench.sh: one build folder at most, before the options; see $TREV_STARTED_AS --help" >&2
        exit 2
    fi
done
trev_install_deps

jobs=${TREV_JOBS:-$(nproc)}
programs=()
for src in "$root"/bench/*.cpp; do
    [ -e "$src" ] || continue
    programs+=("$(basename "$src" .cpp)")
done
if [ ${#programs[@]} -eq 0 ]; then
    echo "no benchmark in $root/bench" >&2
    exit 1
fi
trev_lock_build "$build"
# shellcheck disable=SC2086
trev_configure "$root" "$build" -DCMAKE_BUILD_TYPE=Release -DTREV_BUILD_BENCH=ON ${TREV_CMAKE_ARGS:-}
cmake --build "$build" --parallel "$jobs" --target "${programs[@]}"
trev_unlock_build

# With a filter, a program none of whose benchmarks it matches is passed.
filtre=0
for a in "$@"; do
    case $a in --benchmark_filter=*) filtre=1 ;; esac
done

status=0
for p in "${programs[@]}"; do
    if [ $filtre -eq 1 ] && [ -z "$("$build/bench/$p" "$@" --benchmark_list_tests 2>/dev/null)" ]; then
        continue
    fi
    echo
    echo "=== $p"
    "$build/bench/$p" "$@" || status=$?
done
exit $status
