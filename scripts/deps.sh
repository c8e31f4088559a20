#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, if any is missing.
#   scripts/deps.sh           what building and running need
#   scripts/deps.sh --test    and what the tests and the format check need (scripts/test.sh)
#   scripts/deps.sh --fuzz    and clang with libFuzzer, for the fuzz targets (built by scripts/test.sh;
#                             fuzzing by hand with fuzz/run.sh)
#   scripts/deps.sh --windows and MinGW-w64 with Wine, for the Windows build and its tests
#                             (scripts/test-windows.sh), and msitools for its installer; Qt for
#                             Windows is built from Debian's source by scripts/qt-windows.sh
set -euo pipefail

packages=(
    g++ cmake ninja-build pkg-config
    qt6-base-dev libgl-dev libxcb1-dev
    libxcb-damage0-dev # the start-up benchmark's timer sees the first drawing into a window
    qt6-translations-l10n # Qt's own texts in Russian, loaded by the programs and shipped for Windows
    libgtest-dev libbenchmark-dev
    fonts-wine fonts-crosextra-carlito
    xvfb xauth
    dpkg-dev # dpkg-shlibdeps, for the .deb package's dependencies
    python3 # the guide's HTML page (docs/markdown-html.py); the desktop scenarios
)
for option in "$@"; do
    case "$option" in
    --test) packages+=(binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev desktop-file-utils clang-format
        # The desktop scenarios: a window manager, real input, the window list, the clipboard and
        # screenshots.
        openbox xdotool xclip x11-utils x11-apps imagemagick
        # The screen reader's view: the accessibility bus, its Python client and a D-Bus session.
        at-spi2-core python3-pyatspi dbus
        # Printing: a CUPS scheduler with a PDF queue, and the PDF files read back.
        cups printer-driver-cups-pdf poppler-utils
        # A clinic's share: a Samba server on 127.0.0.1 and stations that reach it through GVFS.
        samba gvfs gvfs-fuse gvfs-backends libglib2.0-bin fuse3) ;;
    --fuzz) packages+=(clang-14 libclang-rt-14-dev libfuzzer-14-dev) ;;
    --windows) packages+=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine wine64 locales
        wixl msitools xz-utils) ;;
    *)
        echo "usage: scripts/deps.sh [--test] [--fuzz] [--windows]" >&2
        exit 2
        ;;
    esac
done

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
