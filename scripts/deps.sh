#!/usr/bin/env bash
# What the other scripts share, sourced by them: the Debian packages the
# project needs, installed when some are missing (apt-get runs only then,
# and dpkg is asked only when its database changed since the last complete
# check); a build folder configured only when it needs it; the lock under
# which a build folder is built.

# Run by another shell ("sh scripts/deps.sh"), it starts again with bash,
# which says what the file is for: up to there it is plain sh.
if [ -z "${BASH_VERSION-}" ]; then
    if [ -r "$0" ] && command -v bash >/dev/null 2>&1; then exec bash "$0" "$@"; fi
    echo "deps.sh is read by the other scripts (run.sh, test.sh, bench.sh, fuzz.sh), not run itself." >&2
    exit 2
fi
set -euo pipefail

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    echo "scripts/deps.sh is read by the other scripts (run.sh, test.sh, bench.sh, fuzz.sh), not run itself."
    case ${1-} in -h | --help) exit 0 ;; *) exit 2 ;; esac
fi

# qt6-translations-l10n: Qt's own dialogs and buttons in French; fonts-wine and
# fonts-liberation2: faces with the metrics of the designed "Tahoma", "MS Sans
# Serif" and "Arial"; libxkbcommon-dev: lets Qt's CMake files find XKB;
# openbox: the window manager of the placement test; libxtst6: the X library
# through which that test presses keys and drags windows as a user does.
TREV_PACKAGES=(cmake ninja-build g++ qt6-base-dev libxkbcommon-dev libicu-dev libgtest-dev libgmock-dev libbenchmark-dev
               xvfb xauth qt6-translations-l10n fonts-wine fonts-liberation2 openbox libxtst6)

# dpkg's database of installed packages: every install or removal rewrites
# it (the scripts' own tests name another file).
TREV_DPKG_STATUS=${TREV_DPKG_STATUS:-/var/lib/dpkg/status}

# The packages of the list (and of the arguments) that are not installed,
# asked of dpkg in one call.
trev_missing_packages() {
    local wanted=("${TREV_PACKAGES[@]}" "$@") missing=() p state
    local -A installed=()
    while read -r p state; do
        [ "$state" = "install ok installed" ] && installed[$p]=1
    done < <(dpkg-query -W -f='${Package} ${Status}\n' "${wanted[@]}" 2>/dev/null || true)
    for p in "${wanted[@]}"; do
        [ -n "${installed[$p]:-}" ] || missing+=("$p")
    done
    echo "${missing[@]:-}"
}

# trev_read_file <variable> <file>: the file's whole text into the variable
# ("" when it cannot be read), without starting a process.
trev_read_file() {
    local -n into=$1
    into=""
    { [ -r "$2" ] && IFS= read -r -d '' into <"$2"; } || true
}

# The project's folder: deps.sh is read as <project>/scripts/deps.sh.
TREV_ROOT=${BASH_SOURCE[0]%/*/*}

# The script as it was started (through a link, from another folder...),
# quoted for a shell: the messages name it so ("bash run.sh" in scripts/ as
# ./run.sh).
TREV_STARTED_AS=$0
case $0 in */*) ;; *) [ ! -e "$0" ] || TREV_STARTED_AS=./$0 ;; esac
printf -v TREV_STARTED_AS '%q' "$TREV_STARTED_AS"

# Where the last complete check is noted: the list checked, trusted only
# while it is the list wanted and dpkg's database has not changed since.
TREV_PACKAGES_STAMP=$TREV_ROOT/build/trev-packages.ok

# trev_cannot_install <packages>: says what to run as root, and ends the
# script.
trev_cannot_install() {
    {
        echo "Missing packages: $1"
        echo "Install them as root, then run this script again; for example:"
        echo "    su -c 'apt-get update && apt-get install --no-install-recommends $1'"
    } >&2
    exit 1
}

trev_install_deps() {
    local wanted missing noted
    printf -v wanted '%s\n' "${TREV_PACKAGES[@]}" "$@"
    if [ "$TREV_PACKAGES_STAMP" -nt "$TREV_DPKG_STATUS" ]; then
        trev_read_file noted "$TREV_PACKAGES_STAMP"
        [ "$noted" = "$wanted" ] && return 0
    fi
    missing=$(trev_missing_packages "$@")
    if [ -n "$missing" ]; then
        local as_root=()
        if [ "$(id -u)" -ne 0 ]; then
            if ! command -v sudo >/dev/null; then
                echo "sudo is not installed, and you are not root." >&2
                trev_cannot_install "$missing"
            fi
            as_root=(sudo)
        fi
        echo "Installing: $missing"
        # shellcheck disable=SC2086
        if ! { "${as_root[@]}" apt-get update -qq &&
            "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing; }; then
            trev_cannot_install "$missing"
        fi
    fi
    # A note that cannot be written only means a complete check next time.
    { mkdir -p "${TREV_PACKAGES_STAMP%/*}" && printf '%s' "$wanted" >"$TREV_PACKAGES_STAMP"; } 2>/dev/null || true
}

# trev_configure <source> <build> [cmake options...]: configures <build> with
# Ninja when it is not configured yet, or was configured from another source
# folder (a clone that moved) or with other options; otherwise leaves it to
# the build, which configures again by itself when a CMakeLists.txt changed.
# Configuring again starts from an empty cache: CMake refuses a cache made
# for another folder, and would keep an option that is no longer given.
trev_configure() {
    local source=$1 build=$2
    shift 2
    local stamp=$build/trev-configure.args
    local wanted noted
    printf -v wanted '%s\n' "$source" "$@"
    if [ -f "$build/build.ninja" ]; then
        trev_read_file noted "$stamp"
        [ "$noted" = "$wanted" ] && return 0
    fi
    rm -rf -- "$stamp" "$build/CMakeCache.txt" "$build/CMakeFiles"
    cmake -S "$source" -B "$build" -G Ninja "$@"
    printf '%s' "$wanted" >"$stamp"
}

# trev_lock_build <build>: waits until no other script builds in <build>,
# then holds its lock (the file trev-build.lock there) until
# trev_unlock_build or the script's end. Two starts at once thus build in
# turn, and the second finds the first one's build done.
trev_lock_build() {
    [ -d "$1" ] || mkdir -p -- "$1"
    exec {TREV_BUILD_LOCK}>>"$1/trev-build.lock"
    if ! flock -n "$TREV_BUILD_LOCK"; then
        echo "Waiting for another build in $1 to end..." >&2
        flock "$TREV_BUILD_LOCK"
    fi
}

# Lets the next build in: what is started afterwards does not hold the lock.
trev_unlock_build() {
    exec {TREV_BUILD_LOCK}>&-
}

# trev_usage <script's file>: its usage, the comment block after its first
# line, without the "# ".
trev_usage() {
    local line
    while IFS= read -r line; do
        case $line in
            '#!'*) ;;
            '#') echo ;;
            '# '*) echo "${line#\# }" ;;
            *) break ;;
        esac
    done <"$1"
}

# trev_check_options <script> <allowed> <hint> [arguments...]: with -h or
# --help among the arguments, prints the script's usage and ends it, before
# anything is installed or built; an argument beginning with "-" that the
# pattern <allowed> does not match ("" matches none) ends it with exit
# code 2, the hint added to the message.
trev_check_options() {
    local self=$1 allowed=$2 hint=$3 a
    shift 3
    for a in "$@"; do
        case $a in -h | --help)
            trev_usage "$self"
            exit 0
            ;;
        esac
    done
    for a in "$@"; do
        # shellcheck disable=SC2053
        if [[ $a == -* ]] && { [ -z "$allowed" ] || [[ $a != $allowed ]]; }; then
            echo "$TREV_STARTED_AS: unknown option $a${hint:+ ($hint)}; see $TREV_STARTED_AS --help" >&2
            exit 2
        fi
    done
}
