#!/usr/bin/env bash
# Fuzzing by hand (see README.md). Installs clang and libFuzzer if they are missing and builds the
# target with the fuzz preset into build-fuzz/ first; with SYMPTRA_FUZZ_BUILD set, uses that clang
# build with SYMPTRA_FUZZ=ON as it is instead.
#   fuzz/run.sh <target> [seconds]   fuzzes, starting from fuzz/corpus/<target>; new inputs go to
#                                    fuzz/corpus-work/<target>, crash inputs to
#                                    fuzz/corpus-work/artifacts/<target>/
#   fuzz/run.sh merge <target>       adds to fuzz/corpus/<target> the found inputs (small ones
#                                    only) that reach code the corpus does not reach yet; hit
#                                    counts are left out, which keeps the committed corpus small
set -euo pipefail
cd "$(dirname "$0")"

usage="usage: fuzz/run.sh <target> [seconds] | fuzz/run.sh merge <target>"
if [[ "${1:-}" == "merge" ]]; then
    target=${2:?$usage}
else
    target=${1:?$usage}
fi
build=${SYMPTRA_FUZZ_BUILD:-}
if [[ -z "$build" ]]; then
    bash ../scripts/deps.sh --fuzz
    (cd .. && cmake --preset fuzz >/dev/null && cmake --build --preset fuzz --target "fuzz_$target")
    build=../build-fuzz
fi

if [[ "${1:-}" == "merge" ]]; then
    exec "$build/fuzz/fuzz_$target" -merge=1 -use_counters=0 -max_len=4096 "corpus/$target" \
        "corpus-work/$target"
fi

seconds=${2:-600}
mkdir -p "corpus-work/$target" "corpus-work/artifacts/$target"
exec "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -max_len=65536 \
    -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 \
    -artifact_prefix="corpus-work/artifacts/$target/" "corpus-work/$target" "corpus/$target"
