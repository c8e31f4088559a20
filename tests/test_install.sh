#!/bin/sh
# Installs the build into a temporary prefix and checks what a desktop installation needs: both
# programs and their launchers, the menu entries (validated when desktop-file-validate is there),
# the icon at every size, the samples; then runs the real launchers, with the installed programs
# replaced by a stand-in that records where it was started, and checks how they fill the user's
# data folder. Exits 77 (skipped) after all other checks when desktop-file-validate is missing.
#
#   test_install.sh <cmake> <build dir> <desktop-file-validate or empty> <samples dir> <icons dir>
set -eu

cmake=$1 build=$2 validate=$3 samples=$4 icons=$5
work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
# Blanks in the paths show quoting faults.
prefix="$work/the prefix"
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" || {
    cat "$work/install.log"
    exit 1
}

for program in symptra symptra-admin symptra-launcher symptra-admin-launcher; do
    [ -x "$prefix/bin/$program" ] || fail "bin/$program missing or not executable"
done
for file in List.txt textsFile.txt about.txt button.png; do
    cmp -s "$samples/$file" "$prefix/share/symptra/samples/$file" ||
        fail "share/symptra/samples/$file differs from the sample"
done
# The fonts compiled into the programs keep their licences beside them.
for font_package in fonts-wine fonts-crosextra-carlito; do
    licence=/usr/share/doc/$font_package/copyright
    if [ -f "$licence" ] && ! cmp -s "$licence" "$prefix/share/doc/symptra/$font_package.copyright"; then
        fail "share/doc/symptra/$font_package.copyright is not the font's licence"
    fi
done
for size in 16 32 48 64 128 256; do
    icon="$prefix/share/icons/hicolor/${size}x$size/apps/symptra.png"
    if ! cmp -s "$icons/symptra-$size.png" "$icon"; then
        fail "$icon is not the ${size}px icon"
    fi
done
for entry in symptra symptra-admin; do
    desktop="$prefix/share/applications/$entry.desktop"
    if [ ! -f "$desktop" ]; then
        fail "share/applications/$entry.desktop missing"
        continue
    fi
    grep -qx "Exec=$entry-launcher" "$desktop" || fail "$entry.desktop does not start $entry-launcher"
    grep -qx "Icon=symptra" "$desktop" || fail "$entry.desktop does not name the symptra icon"
    if [ -n "$validate" ]; then
        "$validate" "$desktop" || fail "desktop-file-validate rejects $entry.desktop"
    fi
done

# The stand-in records its working folder and the number of its arguments.
for program in symptra symptra-admin; do
    printf '#!/bin/sh\n{ pwd; echo "%s $#"; } >"%s"\n' "$program" "$work/started" \
        >"$prefix/bin/$program"
done

# launch <launcher> <HOME> [<XDG_DATA_HOME>]: runs the launcher from another folder, the way
# the menu does, and prints the stand-in's record.
launch() {
    rm -f -- "$work/started"
    if [ $# -eq 3 ]; then
        (cd / && env HOME="$2" XDG_DATA_HOME="$3" "$prefix/bin/$1") || echo "$1 failed: $?"
    else
        (cd / && env -u XDG_DATA_HOME HOME="$2" "$prefix/bin/$1") || echo "$1 failed: $?"
    fi
    cat -- "$work/started" 2>/dev/null || true
}
seeded() { # <data folder>
    for file in List.txt textsFile.txt about.txt button.png; do
        cmp -s "$samples/$file" "$1/$file" || return 1
    done
}

home="$work/home of user"
mkdir -p -- "$home"
data="$home/.local/share/symptra"
record=$(launch symptra-launcher "$home")
[ "$record" = "$data
symptra 0" ] || fail "fresh start: the user edition ran as '$record', not in $data without arguments"
seeded "$data" || fail "fresh start: the data folder does not hold the samples"
[ -z "$(find "$data" -name '.*seeding')" ] || fail "fresh start: partial copies left behind"

printf 'edited\r\n' >"$data/List.txt"
rm -- "$data/about.txt"
record=$(launch symptra-admin-launcher "$home")
[ "$record" = "$data
symptra-admin 0" ] || fail "second start: the administrator edition ran as '$record'"
[ "$(cat "$data/List.txt")" = "$(printf 'edited\r')" ] || fail "second start: List.txt was replaced"
cmp -s "$samples/about.txt" "$data/about.txt" || fail "second start: the missing about.txt was not restored"

xdg="$work/xdg data"
record=$(launch symptra-launcher "$home" "$xdg")
[ "$record" = "$xdg/symptra
symptra 0" ] || fail "XDG_DATA_HOME: ran as '$record', not in $xdg/symptra"
seeded "$xdg/symptra" || fail "XDG_DATA_HOME: the data folder does not hold the samples"

other="$work/other home"
mkdir -p -- "$other"
record=$(launch symptra-launcher "$other" relative/path)
[ "$record" = "$other/.local/share/symptra
symptra 0" ] || fail "relative XDG_DATA_HOME: ran as '$record', not under HOME"

if [ "$failures" -ne 0 ]; then
    echo "$failures fault(s)"
    exit 1
fi
if [ -z "$validate" ]; then
    echo "desktop-file-validate not found (package desktop-file-utils): entries not validated, skipped"
    exit 77
fi
echo "installation checked"
