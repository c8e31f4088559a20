#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors and runs every test through CTest.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh --test
cmake --preset ci >/dev/null
cmake --build --preset ci
ctest --preset ci -j2
