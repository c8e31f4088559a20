#!/usr/bin/env bash
# Lays out the seed corpus of every fuzz target in fuzz/corpus/<target>/ from the test fixtures
# and the sample questionnaire. Run it again after fixtures change; fuzzing adds its finds in
# fuzz/corpus-work/ (not committed), and `fuzz/run.sh merge` keeps the few that add coverage.
set -euo pipefail
cd "$(dirname "$0")"
fixtures=../tests/fixtures
samples=../samples

mkdir -p corpus/{questlist,textlist,about,roundtrip,numbers}

for file in "$fixtures"/data/List.txt "$fixtures"/data/list_*.txt "$fixtures"/ui/lists/*.txt \
    "$fixtures"/editor/basic/List.txt; do
    cp "$file" "corpus/questlist/$(basename "$(dirname "$file")")-$(basename "$file")"
done
cp "$samples/List.txt" corpus/questlist/sample-List.txt

# textlist: the first byte is the number of questions the texts are read for.
withCount() { printf "\\x$(printf %02x "$1")"; cat "$2"; }
for file in "$fixtures"/data/textsFile.txt "$fixtures"/data/texts_*.txt; do
    for count in 0 1 3; do
        withCount "$count" "$file" >"corpus/textlist/$count-$(basename "$file")"
    done
done
sampleQuestions=$(head -n1 "$samples/List.txt" | tr -d '\r')
withCount "$sampleQuestions" "$samples/textsFile.txt" >corpus/textlist/sample-textsFile.txt

cp "$fixtures"/about/*.txt corpus/about/
cp "$samples/about.txt" corpus/about/sample-about.txt

# roundtrip: List.txt, the byte 30, textsFile.txt.
pair() { cat "$1/List.txt"; printf '\x1e'; cat "$1/textsFile.txt"; }
pair "$fixtures/data" >corpus/roundtrip/data
pair "$fixtures/ui/results" >corpus/roundtrip/results
pair "$fixtures/editor/basic" >corpus/roundtrip/editor
pair "$samples" >corpus/roundtrip/sample

printf '0 -1 +7 $1F x1f X1F 0x1F 0X1f -2147483648 2147483647 2147483648 -2147483649\r\n' \
    >corpus/numbers/bounds
printf '$FFFFFFFF -$80000000 0000000000000000000000000000000012 000000000000000000000000000000000012\n' \
    >corpus/numbers/long
printf '  12345678 1234567\t-9999999 99999999 3;\n--1 +-1 0x $ -\x1a 5' >corpus/numbers/mixed
cp "$fixtures"/data/texts_*.txt corpus/numbers/
