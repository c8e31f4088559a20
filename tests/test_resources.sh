#!/bin/sh
# Compiles the version resource of each edition with the MinGW resource compiler, to a .res file and
# to a COFF object as a link would take it, then reads the .res back and checks the version
# numbers, flags, language, names, the icon group and the manifest. Where the MinGW C compiler
# beside the resource compiler is installed, it also links the object into a Windows GUI program
# and reads the resources back from the program: the manifest is there once, as the system looks
# for it. Exits 77 (skipped) when the resource compiler or the MinGW headers are missing.
#
#   test_resources.sh <windres> <preprocessor> <mingw include dir> <product version> <file version>
#                     <work dir> <resource include dir>... -- <executable name>=<configured .rc>...
set -eu

windres=$1 preprocessor=$2 mingw_include=$3 product_version=$4 file_version=$5 work=$6
shift 6
case $windres in "" | *-NOTFOUND)
    echo "x86_64-w64-mingw32-windres not found (package binutils-mingw-w64-x86-64): skipped"
    exit 77
    ;;
esac
case $mingw_include in "" | *-NOTFOUND)
    echo "MinGW headers not found (package mingw-w64-x86-64-dev): skipped"
    exit 77
    ;;
esac

# The host compiler preprocesses; it is told what the MinGW compiler would define.
set -- "$@" END
includes=""
while [ "$1" != -- ]; do
    includes="$includes -I$1"
    shift
done
shift
compile() {
    # shellcheck disable=SC2086
    "$windres" --preprocessor="$preprocessor" --preprocessor-arg=-E --preprocessor-arg=-xc \
        --preprocessor-arg=-DRC_INVOKED --preprocessor-arg=-D_WIN32 --preprocessor-arg=-D_WIN64 \
        -I"$mingw_include" $includes "$@"
}

# Four comma-separated numbers, as the resource compiler prints a version; missing parts are 0.
quad() {
    echo "$1" | awk -F. '{ printf "%d, %d, %d, %d", $1, $2, $3, $4 }'
}

# The MinGW tools carry the resource compiler's prefix.
tools=${windres%windres}
if command -v "${tools}gcc" >/dev/null && command -v "${tools}objdump" >/dev/null; then
    linker=${tools}gcc
else
    linker=""
    echo "${tools}gcc or ${tools}objdump not found (package gcc-mingw-w64-x86-64): not linked"
fi

failures=0
expect() { # <what> <fixed string> <file>
    if ! grep -qF -- "$2" "$3"; then
        echo "FAIL: $1: no line with '$2' in $3"
        failures=$((failures + 1))
    fi
}

mkdir -p "$work"
while [ "$1" != END ]; do
    exe=${1%%=*} rc=${1#*=}
    shift
    res="$work/$exe.res" obj="$work/$exe.o" back="$work/$exe.res.rc"
    rm -f "$res" "$obj" "$back"
    compile -i "$rc" -O res -o "$res"
    compile -i "$rc" -O coff -o "$obj"
    [ -s "$obj" ] || { echo "FAIL: $obj is empty"; failures=$((failures + 1)); }
    "$windres" -i "$res" -O rc -o "$back"

    expect "$exe file version" "FILEVERSION $(quad "$file_version")" "$back"
    expect "$exe product version" "PRODUCTVERSION $(quad "$product_version")" "$back"
    expect "$exe flags: pre-release and special build" "FILEFLAGS 0x22" "$back"
    expect "$exe system: 32-bit Windows" "FILEOS 0x4" "$back"
    expect "$exe type: application" "FILETYPE 0x1" "$back"
    expect "$exe string block: US English, code page 1252" 'BLOCK "040904E4"' "$back"
    expect "$exe translation" 'VALUE "Translation", 0x409, 1252' "$back"
    expect "$exe file version string" "VALUE \"FileVersion\", \"$file_version\"" "$back"
    expect "$exe product version string" "VALUE \"ProductVersion\", \"$product_version\"" "$back"
    expect "$exe internal name" "VALUE \"InternalName\", \"$exe\"" "$back"
    expect "$exe original file name" "VALUE \"OriginalFilename\", \"$exe.exe\"" "$back"
    for key in CompanyName FileDescription ProductName SpecialBuild; do
        if ! grep -qE "VALUE \"$key\", \"[^\"]+\"" "$back"; then
            echo "FAIL: $exe: no $key"
            failures=$((failures + 1))
        fi
    done
    expect "$exe icon group" 'Name: "IDI_ICON1"' "$back"
    expect "$exe icon sizes" "Has 6 elements" "$back"
    expect "$exe manifest, as resource 1 of type 24" "1 24 /* RT_MANIFEST */" "$back"
    if [ -n "$linker" ]; then
        program="$work/$exe.exe" linked="$work/$exe.exe.rc"
        rm -f "$program" "$linked"
        printf 'int main(void) { return 0; }\n' >"$work/main.c"
        "$linker" -mwindows "$work/main.c" "$obj" -o "$program"
        "$windres" -i "$program" -J coff -O rc -o "$linked"
        manifests=$(grep -c ' 24 /\* RT_MANIFEST \*/' "$linked" || true)
        if [ "$manifests" != 1 ] || ! grep -qF "1 24 /* RT_MANIFEST */" "$linked"; then
            echo "FAIL: $exe: the linked program holds $manifests manifest(s), not one as resource 1"
            failures=$((failures + 1))
        fi
        expect "$exe linked: file version" "FILEVERSION $(quad "$file_version")" "$linked"
        expect "$exe linked: icon group" 'Name: "IDI_ICON1"' "$linked"
        "${tools}objdump" -p "$program" >"$program.headers"
        expect "$exe linked: Windows GUI program" "(Windows GUI)" "$program.headers"
    fi
    if grep -q '@' "$rc"; then
        echo "FAIL: $rc keeps an unreplaced @variable@"
        failures=$((failures + 1))
    fi
done

if [ "$failures" -ne 0 ]; then
    echo "$failures fault(s)"
    exit 1
fi
echo "version resources of both editions compiled and checked"
