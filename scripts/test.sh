#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors and runs every test through CTest;
# then builds again with AddressSanitizer and UndefinedBehaviorSanitizer (the asan preset, which
# sets their options) and runs every test there too, where any report fails its test.
# The fuzz corpora are replayed in both runs as the tests fuzz_*. First of all, every source must
# be formatted with the project's .clang-format (cmake --build --preset ci --target format fixes it).
# Last, the data layer is built for Windows and its tests run under Wine (scripts/test-windows.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh --test
cmake --preset ci >/dev/null
cmake --build --preset ci --target format-check
cmake --build --preset ci
ctest --preset ci -j2

cmake --preset asan >/dev/null
cmake --build --preset asan
ctest --preset asan -j2

bash scripts/test-windows.sh
