#!/usr/bin/env bash
# Installs the Debian packages the project needs, when some are missing, and
# configures a build folder only when it needs it. Sourced by the other
# scripts; runs apt-get only when needed, and asks dpkg only when its
# database changed since the last complete check.
set -euo pipefail

# qt6-translations-l10n: Qt's own dialogs and buttons in French; fonts-wine and
# fonts-liberation2: faces with the metrics of the designed "Tahoma", "MS Sans
# Serif" and "Arial"; libxkbcommon-dev: lets Qt's CMake files find XKB;
# openbox: the window manager of the placement test.
TREV_PACKAGES=(cmake ninja-build g++ qt6-base-dev libxkbcommon-dev libicu-dev libgtest-dev libgmock-dev libbenchmark-dev
               xvfb xauth qt6-translations-l10n fonts-wine fonts-liberation2 openbox)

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

# Where the last complete check is noted: the list checked, valid while dpkg's
# database has not changed since (any install or removal rewrites it).
TREV_PACKAGES_STAMP=${BASH_SOURCE[0]%/*}/../build/trev-packages.ok

trev_install_deps() {
    local wanted missing noted
    printf -v wanted '%s\n' "${TREV_PACKAGES[@]}" "$@"
    if [ "$TREV_PACKAGES_STAMP" -nt /var/lib/dpkg/status ]; then
        trev_read_file noted "$TREV_PACKAGES_STAMP"
        [ "$noted" = "$wanted" ] && return 0
    fi
    missing=$(trev_missing_packages "$@")
    if [ -n "$missing" ]; then
        echo "Installing: $missing"
        local sudo=""
        [ "$(id -u)" -ne 0 ] && sudo="sudo"
        $sudo apt-get update -qq
        # shellcheck disable=SC2086
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing
    fi
    # A note that cannot be written only means a complete check next time.
    { mkdir -p "${TREV_PACKAGES_STAMP%/*}" && printf '%s' "$wanted" >"$TREV_PACKAGES_STAMP"; } 2>/dev/null || true
}

# trev_configure <source> <build> [cmake options...]: configures <build> with
# Ninja when it is not configured yet, or was configured from another source
# folder or with other options; otherwise leaves it to the build, which
# configures again by itself when a CMakeLists.txt changed.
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
    rm -f "$stamp"
    cmake -S "$source" -B "$build" -G Ninja "$@"
    printf '%s' "$wanted" >"$stamp"
}
