#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, if any is missing.
set -euo pipefail

packages=(
    g++ cmake ninja-build pkg-config
    qt6-base-dev libgl-dev
    libgtest-dev libbenchmark-dev
    fonts-wine fonts-crosextra-carlito
    xvfb xauth
    dpkg-dev # dpkg-shlibdeps, for the .deb package's dependencies
)
if [[ "${1:-}" == "--test" ]]; then
    packages+=(clang-14 libclang-rt-14-dev libfuzzer-14-dev binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev desktop-file-utils)
    # The desktop scenarios: a window manager, real input, the window list, the clipboard and
    # screenshots.
    packages+=(python3 openbox xdotool xclip x11-utils x11-apps imagemagick)
    # The screen reader's view: the accessibility bus, its Python client and a D-Bus session.
    packages+=(at-spi2-core python3-pyatspi dbus)
fi

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" \
        || missing+=("$package")
done
if ((${#missing[@]})); then
    sudo=""
    [[ $(id -u) -eq 0 ]] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
