#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors and runs every test through CTest;
# then builds again with AddressSanitizer and UndefinedBehaviorSanitizer (the asan preset, which
# sets their options) and runs every test there too, where any report fails its test, and builds
# the fuzz targets with clang (fuzzing itself is by hand, fuzz/run.sh).
# The fuzz corpora are replayed in both runs as the tests fuzz_*. First of all, every source must
# be formatted with the project's .clang-format (cmake --build --preset ci --target format fixes it).
# Last, the whole program is built for Windows and its tests run under Wine
# (scripts/test-windows.sh --gui), on the Qt for Windows of scripts/qt-windows.sh: built once per
# machine, about 40 minutes of two idle cores, so its build starts first, at the lowest priority,
# and takes what the Linux stages leave idle.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh --test --windows --fuzz

# Qt for Windows in the background, in a process group of its own; stopped if this script ends
# first (a stopped build resumes where it stood on the next run). Reusing a built or packed one
# takes seconds.
mkdir -p build-ci
qt_log="$PWD/build-ci/qt-windows.log"
setsid nice -n 19 bash scripts/qt-windows.sh >"$qt_log" 2>&1 &
qt_build=$!
trap 'kill -- -$qt_build 2>/dev/null || true' EXIT

cmake --preset ci >/dev/null
cmake --build --preset ci --target format-check
cmake --build --preset ci
ctest --preset ci -j2

cmake --preset asan >/dev/null
cmake --build --preset asan
ctest --preset asan -j2

# The fuzz targets are built with clang, so that they keep building; fuzzing is by hand
# (fuzz/run.sh).
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

qt_status=0
wait $qt_build || qt_status=$?
trap - EXIT
cat "$qt_log"
if ((qt_status)); then
    echo "Qt for Windows could not be built (exit status $qt_status)" >&2
    exit 1
fi
bash scripts/test-windows.sh --gui
