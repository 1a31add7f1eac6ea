#!/usr/bin/env bash
# Builds the benchmarks in Release and runs every one of them.
# Usage: scripts/bench.sh [build-dir] [benchmark options...]
#   build-dir defaults to build-bench; the options (for example
#   --benchmark_filter=Verdict or --benchmark_repetitions=5) go to every
#   program (with a filter, to the programs it matches a benchmark of).
#   Extra CMake options may be given in TREV_CMAKE_ARGS, the number of
#   build jobs in TREV_JOBS (default: all processors).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-bench
if [ $# -gt 0 ] && [ "${1#-}" = "$1" ]; then
    build=$1
    shift
fi
# shellcheck source=scripts/deps.sh
source "$root/scripts/deps.sh"
trev_install_deps

jobs=${TREV_JOBS:-$(nproc)}
# shellcheck disable=SC2086
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTREV_BUILD_BENCH=ON ${TREV_CMAKE_ARGS:-}

programs=()
for src in "$root"/bench/*.cpp; do
    [ -e "$src" ] || continue
    programs+=("$(basename "$src" .cpp)")
done
if [ ${#programs[@]} -eq 0 ]; then
    echo "no benchmark in $root/bench" >&2
    exit 1
fi
cmake --build "$build" --parallel "$jobs" --target "${programs[@]}"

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
