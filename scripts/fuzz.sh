#!/usr/bin/env bash
# Usage: scripts/fuzz.sh [seconds] [target...]
#        scripts/fuzz.sh --help | -h
# Builds the libFuzzer targets with clang (address and undefined-behaviour
# sanitizers, coverage into every library) and runs them side by side, one
# job each, for the given number of seconds (default 60). The targets
# default to all of them, one per fuzz/*Fuzz.cpp: catalogue tables base
# fiches demarrage texte reglages grille liaison coller langue version
# placement repertoire inscription chemins. The corpus of each target is
# fuzz/corpus/<target>/ (its committed seeds are rewritten first); any
# crash, hang, leak or sanitizer report goes to fuzz/crashes/<target>/.
# Logs: <build>/logs/. The build folder is TREV_FUZZ_BUILD (default
# build-fuzz/), the number of build jobs TREV_JOBS (default: all
# processors). Builds of one build folder take turns.

# Started by another shell ("sh scripts/fuzz.sh"), the script starts again with
# bash: up to there it is plain sh.
if [ -z "${BASH_VERSION-}" ]; then
    if [ -r "$0" ] && command -v bash >/dev/null 2>&1; then exec bash "$0" "$@"; fi
    echo "fuzz.sh needs bash: run it as scripts/fuzz.sh" >&2
    exit 1
fi
set -euo pipefail
self=$(readlink -f -- "$0")
root=${self%/*/*}
# shellcheck source=scripts/deps.sh
source "$root/scripts/deps.sh"
trev_check_options "$self" "" "" "$@"
all=(catalogue tables base fiches demarrage texte reglages grille liaison coller langue version placement repertoire
    inscription chemins)
seconds=60
if [ $# -gt 0 ] && [[ $1 =~ ^[0-9]+$ ]]; then
    seconds=$1
    shift
fi
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${all[@]}")
for t in "${targets[@]}"; do
    case " ${all[*]} " in
        *" $t "*) ;;
        *)
            echo "fuzz.sh: no target $t (the targets: ${all[*]}); see $TREV_STARTED_AS --help" >&2
            exit 2
            ;;
    esac
done
build=${TREV_FUZZ_BUILD:-$root/build-fuzz}
jobs=${TREV_JOBS:-$(nproc)}

trev_install_deps clang-14 libclang-rt-14-dev

trev_lock_build "$build"
trev_configure "$root" "$build" -DCMAKE_CXX_COMPILER=clang++-14 -DTREV_BUILD_FUZZ=ON -DTREV_BUILD_BENCH=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo
build_targets=(trev_fuzz_seeds)
for t in "${targets[@]}"; do build_targets+=("fuzz_$t"); done
cmake --build "$build" --parallel "$jobs" --target "${build_targets[@]}"
trev_unlock_build
"$build/fuzz/trev_fuzz_seeds" "$root/fuzz"

# Longest input of each target, in bytes: a database holds several files.
max_len() {
    case $1 in
        base) echo 65536 ;;
        fiches) echo 16384 ;;
        langue) echo 8192 ;;
        repertoire | inscription) echo 1024 ;;
        catalogue) echo 32768 ;;
        tables) echo 8192 ;;
        grille) echo 16384 ;;
        liaison) echo 1198 ;;
        coller) echo 8192 ;;
        chemins) echo 129 ;;
        *) echo 4096 ;;
    esac
}

# Options of one target: the paste's clip texts are of several kilobytes
# from the start, not grown slowly from short ones, and the walks of
# chemins are of up to 64 actions from the start.
extra_options() {
    case $1 in
        coller | chemins) echo -len_control=0 ;;
        *) ;;
    esac
}

# libFuzzer's leak check after each input that keeps memory: the data
# sheets' Qt caches grow with every new text, so for "fiches" that check
# (a rerun and a scan of the whole heap) would run after nearly every input;
# there leaks are found by the check at the process's end instead.
leak_check() {
    case $1 in
        fiches) echo 0 ;;
        *) echo 1 ;;
    esac
}

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
mkdir -p "$build/logs"
pids=()
for t in "${targets[@]}"; do
    mkdir -p "$root/fuzz/corpus/$t" "$root/fuzz/crashes/$t"
    (
        cd "$build"
        exec "$build/fuzz/fuzz_$t" "$root/fuzz/corpus/$t" \
            -max_total_time="$seconds" -max_len="$(max_len "$t")" -timeout=10 -rss_limit_mb=2048 -detect_leaks="$(leak_check "$t")" \
            -artifact_prefix="$root/fuzz/crashes/$t/" -print_final_stats=1 $(extra_options "$t")
    ) >"$build/logs/$t.log" 2>&1 &
    pids+=($!)
done

status=0
for i in "${!targets[@]}"; do
    t=${targets[$i]}
    if wait "${pids[$i]}"; then result=ok; else result="FINDING (see fuzz/crashes/$t/)"; status=1; fi
    last=$(grep -E '^#[0-9]+' "$build/logs/$t.log" | tail -n 1 || true)
    execs=$(grep -E '^stat::number_of_executed_units' "$build/logs/$t.log" | awk '{print $2}' || true)
    cov=$(sed -nE 's/.* cov: ([0-9]+).*/\1/p' <<<"$last")
    ft=$(sed -nE 's/.* ft: ([0-9]+).*/\1/p' <<<"$last")
    printf '%-10s %-8s executions: %s  cov: %s  features: %s\n' "$t" "$result" "${execs:-?}" "${cov:-?}" "${ft:-?}"
done
exit $status
