#!/usr/bin/env bash
# The program built for 64-bit Windows with MinGW-w64 and its tests run under Wine, in a Wine
# prefix of the build's own. Wine takes the ANSI code page from the locale, so the code page
# tests need ru_RU.UTF-8 (1251) besides C.UTF-8 (1252).
#   scripts/test-windows.sh        the data layer and its tests (the windows preset)
#   scripts/test-windows.sh --gui  the whole program with Qt for Windows (scripts/qt-windows.sh,
#                                  built once per machine), all its tests and the installer (the
#                                  windows-gui preset)
set -euo pipefail
cd "$(dirname "$0")/.."

preset=windows
case "${1:-}" in
--gui) preset=windows-gui ;;
"") ;;
*)
    echo "usage: scripts/test-windows.sh [--gui]" >&2
    exit 2
    ;;
esac

bash scripts/deps.sh --windows
if ! locale -a 2>/dev/null | grep -qix 'ru_RU.utf8'; then
    sudo=""
    [[ $(id -u) -eq 0 ]] || sudo="sudo"
    grep -qx 'ru_RU.UTF-8 UTF-8' /etc/locale.gen || echo 'ru_RU.UTF-8 UTF-8' | $sudo tee -a /etc/locale.gen >/dev/null
    $sudo locale-gen >/dev/null
fi

if [[ $preset == windows-gui ]]; then
    start=$SECONDS
    SYMPTRA_QT_WINDOWS=$(bash scripts/qt-windows.sh | tail -1)
    export SYMPTRA_QT_WINDOWS
    echo "Qt for Windows: $SYMPTRA_QT_WINDOWS ($((SECONDS - start)) s)"
fi

cmake --preset $preset >/dev/null
cmake --build --preset $preset -j "$(nproc)"
if [[ $preset == windows-gui ]]; then
    cmake --build --preset $preset --target msi
fi

export WINEPREFIX="$PWD/build-$preset/wine" WINEDEBUG=-all
bash scripts/wine-prefix.sh
# Wine's server and its services are started before CTest, with their output elsewhere: started
# by the first test, they would hold CTest's output pipe and every test would wait for them.
wineserver -p 2>/dev/null || true # one that runs already will do
trap 'wineserver -k 2>/dev/null || true' EXIT
wineboot -i </dev/null >/dev/null 2>&1
ctest --preset $preset -j2
