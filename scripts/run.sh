#!/usr/bin/env bash
# Builds the program (only it and what it links: no tests, no benchmarks) and starts it in
# build/workdir, a folder seeded from the sample questionnaire. Files already there are kept, so
# questionnaire edits survive the next run.
#   scripts/run.sh          the user edition (symptra)
#   scripts/run.sh admin    the administrator edition (symptra-admin)
set -euo pipefail
cd "$(dirname "$0")/.."

program=symptra
case "${1:-}" in
    "") ;;
    admin) program=symptra-admin ;;
    *) echo "usage: scripts/run.sh [admin]" >&2; exit 2 ;;
esac

bash scripts/deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target "$program"

workdir=build/workdir
mkdir -p "$workdir"
for file in List.txt textsFile.txt about.txt button.png; do
    [[ -e "$workdir/$file" ]] || cp "samples/$file" "$workdir/$file"
done

cd "$workdir"
exec "../app/$program"
