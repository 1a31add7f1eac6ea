#!/usr/bin/env bash
# Installs the Debian packages the project needs, when some are missing.
# Sourced by the other scripts; runs apt-get only when needed.
set -euo pipefail

# qt6-translations-l10n: Qt's own dialogs and buttons in French; fonts-wine and
# fonts-liberation2: faces with the metrics of the designed "Tahoma", "MS Sans
# Serif" and "Arial"; libxkbcommon-dev: lets Qt's CMake files find XKB;
# openbox: the window manager of the placement test.
TREV_PACKAGES=(cmake ninja-build g++ qt6-base-dev libxkbcommon-dev libicu-dev libgtest-dev libgmock-dev libbenchmark-dev
               xvfb xauth qt6-translations-l10n fonts-wine fonts-liberation2 openbox)

trev_missing_packages() {
    local missing=()
    for p in "${TREV_PACKAGES[@]}" "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    echo "${missing[@]:-}"
}

trev_install_deps() {
    local missing
    missing=$(trev_missing_packages "$@")
    if [ -n "$missing" ]; then
        echo "Installing: $missing"
        local sudo=""
        [ "$(id -u)" -ne 0 ] && sudo="sudo"
        $sudo apt-get update -qq
        # shellcheck disable=SC2086
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing
    fi
}
