#!/usr/bin/env bash
# Usage: ScriptsTest.sh <project folder> <case>
# The scripts' own rules, on a scratch copy of scripts/ and .ci/ over a small
# project of the same shape: its program, its tools and its demo database
# are shell scripts and texts written by a slow fake build. dpkg-query,
# apt-get, id and (when a case wants it) sudo are fakes that note their
# calls; cmake, ninja and ctest are the real ones, behind a note of their
# calls. The PATH holds nothing else, and nothing outside the scratch folder
# is read or written: no package is installed, no setting touched.
# Cases: Stamp Install Configure Options Links Lock Display Shell.
set -euo pipefail
project=$(cd -- "$1" && pwd)
case=$2

scratch=$(mktemp -d)
cd "$scratch"
trap 'rm -rf -- "$scratch"' EXIT
proj=$scratch/proj
bin=$scratch/bin
calls=$scratch/calls
failures=0

fail() {
    echo "FAILED: $*" >&2
    failures=$((failures + 1))
}

# expect <what> <command...>: a failed check is noted, and the case goes on.
expect() {
    local what=$1
    shift
    "$@" || fail "$what"
}
not() { ! "$@"; }
absent() {
    local f
    for f; do [ ! -e "$f" ] || return 1; done
}

# The scratch project.
mkdir -p "$proj/scripts" "$proj/.ci" "$bin"
cp -p "$project"/scripts/*.sh "$proj/scripts/"
cp -p "$project/.ci/run" "$proj/.ci/run"
echo 1 >"$proj/version.txt"
cat >"$proj/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.25)
project(Fake NONE)
# Each configuration leaves a line: its source folder and the option given.
file(APPEND ${CMAKE_BINARY_DIR}/configured.log "${CMAKE_SOURCE_DIR} OPTION=${OPTION}\n")
function(fake target output)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${output} COMMAND sh ${CMAKE_SOURCE_DIR}/make.sh ${output}
                     DEPENDS ${CMAKE_SOURCE_DIR}/version.txt VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${CMAKE_BINARY_DIR}/${output})
endfunction()
fake(trevalonder7 app/trevalonder7)
fake(trev_register_db tools/trev_register_db)
fake(demo_db demo-db.selection)
enable_testing()
add_test(NAME fake COMMAND ${CMAKE_COMMAND} -E true)
EOF
# The fake build of one output, in the build folder, FAKE_BUILD_SECONDS long:
# the output is gone meanwhile, as when a linker writes a program.
cat >"$proj/make.sh" <<'EOF'
echo "begin $1" >>build.log
mkdir -p "$(dirname "$1")"
rm -f "$1"
sleep "${FAKE_BUILD_SECONDS:-0}"
case $1 in
    *.selection) printf '%s\n' /X=1 /Y=2 >"$1" ;;
    *) cp "$(dirname "$0")/program.sh" "$1" && chmod +x "$1" ;;
esac
echo "end $1" >>build.log
EOF
# The fake program and tools: their name, whether they hold the build lock
# open, their arguments.
cat >"$proj/program.sh" <<'EOF'
#!/bin/sh
lock=$(readlink -f "$(dirname "$0")/../trev-build.lock")
held="lock free"
for fd in /proc/$$/fd/*; do
    [ "$(readlink "$fd")" != "$lock" ] || held="lock held"
done
echo "${0##*/} ($held):" "$@"
EOF

# The PATH: the real tools the scripts and the build use, the fakes, and a
# note of every call of the commands that install, configure or build.
for tool in bash sh env mkdir rm cp mv cat readlink dirname basename flock nproc sleep chmod touch grep ln; do
    ln -s "$(type -P "$tool")" "$bin/$tool"
done
for tool in cmake ninja ctest; do
    printf '#!/bin/sh\necho "%s $*" >>"%s"\nexec %s "$@"\n' "$tool" "$calls" "$(type -P "$tool")" >"$bin/$tool"
done
# dpkg-query: every package asked for is installed but those in FAKE_MISSING.
cat >"$bin/dpkg-query" <<EOF
#!/bin/sh
echo "dpkg-query" >>"$calls"
for p in "\$@"; do
    case \$p in -*) continue ;; esac
    case " \${FAKE_MISSING:-} " in *" \$p "*) ;; *) echo "\$p install ok installed" ;; esac
done
EOF
printf '#!/bin/sh\necho "apt-get $*" >>"%s"\nexit "${FAKE_APT_STATUS:-0}"\n' "$calls" >"$bin/apt-get"
printf '#!/bin/sh\necho "${FAKE_UID:-0}"\n' >"$bin/id"
mkdir -p "$scratch/sudo"
printf '#!/bin/sh\necho "sudo $*" >>"%s"\n[ "${FAKE_SUDO_STATUS:-0}" -eq 0 ] || exit "$FAKE_SUDO_STATUS"\nexec "$@"\n' \
    "$calls" >"$scratch/sudo/sudo"
chmod +x "$bin"/* "$scratch/sudo/sudo" "$proj/make.sh"
export PATH=$bin
export TREV_DPKG_STATUS=$scratch/status
touch -d '-1 hour' "$TREV_DPKG_STATUS"
unset TREV_CMAKE_ARGS TREV_JOBS TREV_FUZZ_BUILD FAKE_MISSING FAKE_UID FAKE_APT_STATUS FAKE_SUDO_STATUS
# A display, as test.sh gives the tests; the case Display takes it away.
unset DISPLAY WAYLAND_DISPLAY
export QT_QPA_PLATFORM=offscreen

: >"$calls"
# called <pattern>: how many noted calls match the pattern (a grep -E).
called() {
    local n=0 line
    while IFS= read -r line; do
        [[ $line =~ $1 ]] && n=$((n + 1))
    done <"$calls"
    echo $n
}

# deps [packages...]: the package check of the scripts, with the arguments
# fuzz.sh would give; its output in $scratch/out, its exit code in $status.
deps() {
    : >"$calls"
    status=0
    bash -c 'source "$0/scripts/deps.sh"; trev_install_deps "$@"' "$proj" "$@" >"$scratch/out" 2>&1 || status=$?
}

# script <script> [arguments...]: one of the copied scripts, run; its output
# in $scratch/out, its exit code in $status.
script() {
    local s=$1
    shift
    : >"$calls"
    status=0
    "$s" "$@" >"$scratch/out" 2>"$scratch/err" || status=$?
    cat "$scratch/err" >>"$scratch/out"
}

contains() { [[ "$(<"$scratch/out")" == *"$1"* ]]; }
lines() { local n=0; if [ -f "$1" ]; then while IFS= read -r _; do n=$((n + 1)); done <"$1"; fi; echo $n; }

stamp=$proj/build/trev-packages.ok

case_Stamp() {
    # The list checked is noted, and trusted only while it is newer than
    # dpkg's database and names the same packages.
    deps
    expect "a first check asks dpkg" [ "$(called '^dpkg-query')" -eq 1 ]
    expect "a complete check is noted" [ -f "$stamp" ]
    deps
    expect "a note newer than dpkg's database, of the same list, is trusted" [ "$(called '^dpkg-query')" -eq 0 ]
    touch -d '-1 minute' "$stamp"
    touch "$TREV_DPKG_STATUS"
    deps
    expect "a note older than dpkg's database is not trusted" [ "$(called '^dpkg-query')" -eq 1 ]
    deps clang-14
    expect "a note of another list is not trusted" [ "$(called '^dpkg-query')" -eq 1 ]
    deps clang-14
    expect "the other list's check is noted in turn" [ "$(called '^dpkg-query')" -eq 0 ]
    touch "$TREV_DPKG_STATUS"
    touch -d '-1 minute' "$stamp"
    FAKE_MISSING=xvfb deps clang-14
    expect "a package removed since is found and installed" [ "$(called '^apt-get install .* xvfb$')" -eq 1 ]
}

case_Install() {
    # Root installs what is missing itself, another user through sudo; without
    # sudo, or when the installation fails, the script says what to run as
    # root and stops. Nothing is noted then.
    local rows=(
        # uid sudo? sudo's status apt's status | exit expected, calls of apt-get, through sudo
        "0 no 0 0 | 0 2 0"
        "1000 yes 0 0 | 0 2 2"
        "1000 no 0 0 | 1 0 0"
        "1000 yes 1 0 | 1 0 1"
        "0 no 0 100 | 1 1 0"
    )
    local row uid sudo sudo_status apt_status _ want_exit want_apt want_sudo
    for row in "${rows[@]}"; do
        read -r uid sudo sudo_status apt_status _ want_exit want_apt want_sudo <<<"$row"
        rm -f "$stamp"
        local path=$bin
        [ "$sudo" = no ] || path=$scratch/sudo:$bin
        PATH=$path FAKE_UID=$uid FAKE_SUDO_STATUS=$sudo_status FAKE_APT_STATUS=$apt_status FAKE_MISSING="xvfb openbox" deps
        expect "[$row] exit code $status" [ $((status != 0)) -eq "$want_exit" ]
        expect "[$row] apt-get called $(called '^apt-get') times" [ "$(called '^apt-get')" -eq "$want_apt" ]
        expect "[$row] sudo called $(called '^sudo') times" [ "$(called '^sudo')" -eq "$want_sudo" ]
        if [ "$want_exit" -eq 1 ]; then
            expect "[$row] the missing packages are named" contains "Missing packages: xvfb openbox"
            expect "[$row] the command to run as root is given" \
                contains "su -c 'apt-get update && apt-get install --no-install-recommends xvfb openbox'"
            expect "[$row] nothing is noted" [ ! -e "$stamp" ]
        else
            expect "[$row] only the missing packages are installed" [ "$(called 'apt-get install .*-dev')" -eq 0 ]
            expect "[$row] the check is noted" [ -f "$stamp" ]
        fi
    done
}

# configured <build folder>: how many times it was configured.
configured() { lines "$1/configured.log"; }

case_Configure() {
    local build=$proj/build
    script "$proj/scripts/test.sh"
    expect "test.sh ends well" [ "$status" -eq 0 ]
    expect "a new build folder is configured" [ "$(configured "$build")" -eq 1 ]
    script "$proj/scripts/test.sh"
    script "$proj/scripts/run.sh"
    expect "run.sh ends well" [ "$status" -eq 0 ]
    expect "a build folder configured with the same options is not configured again" \
        [ "$(configured "$build")" -eq 1 ]
    TREV_CMAKE_ARGS=-DOPTION=on script "$proj/scripts/test.sh"
    expect "a new option configures again" [ "$(configured "$build")" -eq 2 ]
    expect "... and the cache holds it" contains_cache "$build" "OPTION:UNINITIALIZED=on"
    script "$proj/scripts/test.sh"
    expect "test.sh ends well" [ "$status" -eq 0 ]
    expect "an option no longer given configures again" [ "$(configured "$build")" -eq 3 ]
    expect "... and the cache holds it no more" not contains_cache "$build" "OPTION:"

    # The clone moves.
    mv "$proj" "$scratch/moved"
    proj=$scratch/moved build=$scratch/moved/build
    script "$proj/scripts/run.sh" /A=X
    expect "run.sh in the moved clone ends well" [ "$status" -eq 0 ]
    expect "... and starts the program" contains "trevalonder7 (lock free): /A=X"
    expect "the moved clone's build folder is configured afresh" [ "$(configured "$build")" -eq 4 ]
    expect "... from the clone's new place" contains_cache "$build" "CMAKE_HOME_DIRECTORY:INTERNAL=$proj"
    script "$proj/scripts/test.sh"
    expect "test.sh in the moved clone ends well" [ "$status" -eq 0 ]
    expect "... and configures no more" [ "$(configured "$build")" -eq 4 ]

    # Another folder, given to test.sh.
    script "$proj/scripts/test.sh" "$scratch/other"
    expect "test.sh in another folder ends well" [ "$status" -eq 0 ]
    expect "... which is configured once" [ "$(configured "$scratch/other")" -eq 1 ]
    mv "$proj" "$scratch/proj"
    proj=$scratch/proj
}

contains_cache() {
    local text
    text=$(<"$1/CMakeCache.txt")
    [[ $text == *"$2"* ]]
}

case_Options() {
    # --help and -h: the usage at once; an option a script does not know:
    # refused. Neither installs, configures nor builds anything.
    local s opt
    for s in scripts/run.sh scripts/test.sh scripts/bench.sh scripts/fuzz.sh .ci/run; do
        for opt in --help -h; do
            script "$proj/$s" $opt
            expect "$s $opt ends well" [ "$status" -eq 0 ]
            expect "$s $opt prints the usage" contains "Usage: $s"
            expect "... and no more of the comments" not contains "plain sh"
            expect "$s $opt calls nothing" [ ! -s "$calls" ]
        done
        for opt in --frob -x --help=no; do
            script "$proj/$s" $opt
            expect "$s $opt is refused" [ "$status" -eq 2 ]
            expect "$s $opt is named" contains "unknown option $opt"
            expect "$s $opt calls nothing" [ ! -s "$calls" ]
        done
        expect "$s makes no folder" absent "$proj/build" "$proj/build-bench" "$proj/build-fuzz"
    done
    script "$proj/scripts/run.sh" /A=X --help
    expect "--help after a switch prints the usage" contains "Usage: scripts/run.sh"
    local targets
    for targets in "catalogue nope" "cat" "catalogue tab"; do
        # shellcheck disable=SC2086
        script "$proj/scripts/fuzz.sh" 5 $targets
        expect "fuzz.sh 5 $targets: a target it does not have is refused" [ "$status" -eq 2 ]
        expect "... before it calls anything" [ ! -s "$calls" ]
    done
    expect "... or makes its folder" absent "$proj/build-fuzz"
    script "$proj/scripts/test.sh" one two
    expect "test.sh refuses two build folders" [ "$status" -eq 2 ]
    script "$proj/scripts/bench.sh" --benchmark_filter=X
    expect "bench.sh takes Google Benchmark's options" not contains "unknown option"
    script "$proj/.ci/run" build
    expect ".ci/run takes no argument" [ "$status" -eq 2 ]
    expect "... and calls nothing" [ ! -s "$calls" ]
    script "$proj/scripts/run.sh" /A=X "/B=a b" /LC=100
    expect "run.sh gives the program its switches" contains "trevalonder7 (lock free): /A=X /B=a b /LC=100"
    expect "... and ends well" [ "$status" -eq 0 ]
}

case_Links() {
    # A script reached through a symbolic link, to itself or to its folder,
    # absolute or relative, works in its own project's folder.
    mkdir -p "$scratch/elsewhere/deep"
    ln -s "$proj/scripts/run.sh" "$scratch/elsewhere/trev"
    ln -s ../../proj/scripts "$scratch/elsewhere/deep/s"
    ln -s trev "$scratch/elsewhere/trev2"
    local s
    for s in "$scratch/elsewhere/trev" "$scratch/elsewhere/deep/s/run.sh" "$scratch/elsewhere/trev2"; do
        script "$s" /A=L
        expect "$s ends well" [ "$status" -eq 0 ]
        expect "$s starts the program" contains "trevalonder7 (lock free): /A=L"
    done
    (cd "$scratch/elsewhere" && ./trev /A=R >"$scratch/out" 2>&1) || fail "./trev from its folder"
    expect "a relative call through a link starts the program" contains "trevalonder7 (lock free): /A=R"
    ln -s "$proj/scripts/test.sh" "$scratch/elsewhere/test"
    script "$scratch/elsewhere/test"
    expect "test.sh through a link ends well" [ "$status" -eq 0 ]
    expect "no build folder beside the link" absent "$scratch/build" "$scratch/elsewhere/build"
    expect "one build folder in the project, configured once" [ "$(configured "$proj/build")" -eq 1 ]

    # A refusal names the script as it was started, from a folder that
    # holds no scripts/.
    local row started args
    for row in "./trev|--frob" "./deep/s/run.sh|-x" "$scratch/elsewhere/trev2|--frob" "./test|one two" "trev|--frob"; do
        IFS='|' read -r started args <<<"$row"
        # shellcheck disable=SC2086
        (cd "$scratch/elsewhere" && PATH=$scratch/elsewhere:$PATH "$started" $args >"$scratch/out" 2>&1) && status=0 || status=$?
        expect "$started $args is refused" [ "$status" -eq 2 ]
        if [[ $started == */* ]]; then
            expect "$started $args: the refusal names $started" contains "; see $started --help"
        else
            expect "$started $args: the refusal names the script found on the PATH" \
                contains "; see $scratch/elsewhere/$started --help"
        fi
    done
}

case_Lock() {
    # Two starts at once, the first time and after a change: the builds take
    # turns (the second finds the first one's build done), and both start
    # the program, which does not hold the lock.
    local round a b ra rb
    for round in 1 2; do
        [ $round -eq 1 ] || echo $round >"$proj/version.txt"
        FAKE_BUILD_SECONDS=2 "$proj/scripts/run.sh" /A=$round >"$scratch/a" 2>&1 &
        a=$!
        FAKE_BUILD_SECONDS=2 "$proj/scripts/run.sh" /A=$round >"$scratch/b" 2>&1 &
        b=$!
        ra=0 rb=0
        wait $a || ra=$?
        wait $b || rb=$?
        expect "[$round] both starts end well ($ra, $rb)" [ $((ra + rb)) -eq 0 ]
        cat "$scratch/a" "$scratch/b" >"$scratch/out"
        expect "[$round] both start the program, free of the lock" \
            [ "$(grep -c "^trevalonder7 (lock free): /A=$round$" "$scratch/out")" -eq 2 ]
        expect "[$round] the program is built once" \
            [ "$(grep -c '^begin app/trevalonder7' "$proj/build/build.log")" -eq $round ]
    done
    expect "the folder is configured once" [ "$(configured "$proj/build")" -eq 1 ]
    expect "the second start says it waits" grep -q "Waiting for another build" "$scratch/out"
    cat "$proj/build/build.log"
}

case_Display() {
    # run.sh without a display stops at once (nothing installed, configured
    # nor built) and gives the line that starts it in a virtual X server;
    # DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM alone is a display. --help
    # and test.sh need none.
    local rows=(
        # DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM ("-": unset, "0": empty) | exit expected
        "- - - | 1"
        "0 0 0 | 1"
        ":0 - - | 0"
        "- wayland-0 - | 0"
        "- - offscreen | 0"
    )
    local row d w q _ want v
    for row in "${rows[@]}"; do
        read -r d w q _ want <<<"$row"
        local env_args=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
        for v in "DISPLAY=$d" "WAYLAND_DISPLAY=$w" "QT_QPA_PLATFORM=$q"; do
            case ${v#*=} in -) ;; 0) env_args+=("${v%=*}=") ;; *) env_args+=("$v") ;; esac
        done
        script "${env_args[@]}" "$proj/scripts/run.sh" /A=D
        expect "[$row] exit code $status" [ "$status" -eq "$want" ]
        if [ "$want" -eq 1 ]; then
            expect "[$row] the display missing is named" contains "run.sh: no display (none of DISPLAY, WAYLAND_DISPLAY"
            expect "[$row] the virtual X server's line is given" \
                contains "xvfb-run -a -s \"-screen 0 1280x1024x24\" sh -c 'openbox >/dev/null 2>&1 & exec $proj/scripts/run.sh'"
            expect "[$row] in one line" [ "$(lines "$scratch/out")" -eq 1 ]
            expect "[$row] nothing is called" [ ! -s "$calls" ]
            expect "[$row] nor made" absent "$proj/build"
        else
            expect "[$row] the program starts" contains "trevalonder7 (lock free): /A=D"
        fi
    done
    rm -rf "$proj/build"
    # The line, as it is given, starts the script from the caller's folder,
    # with a fake xvfb-run that only runs its command.
    printf '#!/bin/sh\nshift 3\nexec "$@"\n' >"$bin/xvfb-run"
    printf '#!/bin/sh\n' >"$bin/openbox"
    chmod +x "$bin/xvfb-run" "$bin/openbox"
    mkdir -p "$scratch/it's here"
    ln -s "$proj/scripts/run.sh" "$scratch/it's here/trev"
    local line
    line=$(cd "$scratch" && env -u QT_QPA_PLATFORM "it's here/trev" 2>&1) || true
    expect "without xvfb-run missing, no package is named" not contains_text "$line" "apt-get"
    line=${line#*virtual X server: }
    (cd "$scratch" && eval "DISPLAY=:9 $line" >"$scratch/out" 2>&1) || fail "the line given ends badly"
    expect "the line given starts the program" contains "trevalonder7 (lock free):"
    rm -f "$bin/xvfb-run" "$bin/openbox"
    script env -u QT_QPA_PLATFORM "$proj/scripts/run.sh"
    expect "without xvfb-run, the packages are named" contains "apt-get install --no-install-recommends xvfb xauth openbox"
    script env -u QT_QPA_PLATFORM "$proj/scripts/run.sh" --help
    expect "--help needs no display" [ "$status" -eq 0 ]
    expect "... and prints the usage" contains "Usage: scripts/run.sh"
    script env -u QT_QPA_PLATFORM "$proj/scripts/test.sh"
    expect "test.sh needs no display" [ "$status" -eq 0 ]
}

contains_text() { [[ $1 == *"$2"* ]]; }

case_Shell() {
    # Started by sh (or another shell), each script starts again with bash,
    # or, without one, says how to run it; the first lines are plain sh.
    local s
    for s in scripts/run.sh scripts/test.sh scripts/bench.sh scripts/fuzz.sh .ci/run; do
        script sh "$proj/$s" --help
        expect "sh $s --help ends well" [ "$status" -eq 0 ]
        expect "sh $s --help prints the usage" contains "Usage: $s"
        script sh "$proj/$s" --frob
        expect "sh $s --frob is refused as bash refuses it" contains "unknown option --frob"
        expect "... calling nothing" [ ! -s "$calls" ]
        mkdir -p "$scratch/nobash"
        ln -sf "$bin/sh" "$scratch/nobash/sh"
        script env PATH="$scratch/nobash" sh "$proj/$s" --help
        expect "sh $s without bash fails" [ "$status" -eq 1 ]
        expect "... and says to run it as $s" contains "needs bash: run it as $s"
        expect "... in one line" [ "$(lines "$scratch/out")" -eq 1 ]
    done
    script sh "$proj/scripts/deps.sh"
    expect "sh scripts/deps.sh says what it is for" contains "is read by the other scripts"
    (cd "$proj" && sh scripts/run.sh /A=S >"$scratch/out" 2>&1) || fail "sh scripts/run.sh ends badly"
    expect "sh scripts/run.sh starts the program" contains "trevalonder7 (lock free): /A=S"
    (cd "$proj" && sh scripts/test.sh >"$scratch/out" 2>&1) || fail "sh scripts/test.sh ends badly"
    expect "sh scripts/test.sh runs the tests" contains "tests passed"
    ln -s "$proj/scripts/run.sh" "$scratch/trev"
    script sh "$scratch/trev" /A=L
    expect "sh through a link starts the program" contains "trevalonder7 (lock free): /A=L"
    (cd "$proj/scripts" && sh run.sh /A=H >"$scratch/out" 2>&1) || fail "sh run.sh from scripts/ ends badly"
    expect "sh run.sh from scripts/ starts the program" contains "trevalonder7 (lock free): /A=H"
}

"case_$case"
if [ $failures -gt 0 ]; then
    echo "--- last output:"
    cat "$scratch/out"
    exit 1
fi
echo "$case: every check passed"
