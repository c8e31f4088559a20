#!/usr/bin/env bash
# Start-up of both editions against a bare Qt window, on a virtual desktop (Xvfb and openbox, as
# the desktop tests have them): builds the programs, the bare window and the timer in the Release
# build of the bench preset, then starts them in turn (bench/startup.py).
#   bench/startup.sh [launches] [earlier folder]
# launches of each program, 10 by default; an earlier folder holding symptra and symptra-admin
# from an earlier build (copied aside) has them started in the same rounds, for a before and after.
# Run it on an idle machine; the ratios to the bare window are what to compare between machines.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset bench >/dev/null
cmake --build --preset bench --target symptra symptra-admin startup_bare startup_menu_admin \
    startup_menu_user startup_menu_fonts startup_timer startup_probe
exec python3 bench/startup.py build-bench "${1:-10}" ${2:+"$2"}
