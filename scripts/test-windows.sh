#!/usr/bin/env bash
# The data layer built for 64-bit Windows with MinGW-w64 (the windows preset) and its tests run
# under Wine, in a Wine prefix of the build's own (build-windows/wine). Wine takes the ANSI code
# page from the locale, so the code page tests need ru_RU.UTF-8 (1251) besides C.UTF-8 (1252).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh --windows
if ! locale -a 2>/dev/null | grep -qix 'ru_RU.utf8'; then
    sudo=""
    [[ $(id -u) -eq 0 ]] || sudo="sudo"
    grep -qx 'ru_RU.UTF-8 UTF-8' /etc/locale.gen || echo 'ru_RU.UTF-8 UTF-8' | $sudo tee -a /etc/locale.gen >/dev/null
    $sudo locale-gen >/dev/null
fi

cmake --preset windows >/dev/null
cmake --build --preset windows -j "$(nproc)"

export WINEPREFIX="$PWD/build-windows/wine" WINEDEBUG=-all
# Wine's server and its services are started before CTest, with their output elsewhere: started
# by the first test, they would hold CTest's output pipe and every test would wait for them.
wineserver -p 2>/dev/null || true # one that runs already will do
trap 'wineserver -k 2>/dev/null || true' EXIT
wineboot -i </dev/null >/dev/null 2>&1
ctest --preset windows -j2
