#!/bin/sh
# Installs the build into a temporary prefix and checks what a desktop installation needs: both
# programs and their launchers, the menu entries (validated when desktop-file-validate is there),
# the icon at every size, the samples, the licences, the guide and its menu entry and the
# machine's settings; then runs the real launchers, with the installed programs replaced by a
# stand-in that records where it was started, and checks how they fill the user's data folder,
# and how they use, fill or refuse the questionnaire folder the settings name (a folder only
# readable is tried as a user who is not root). Exits 77 (skipped) after all other checks when
# desktop-file-validate is missing.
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
# The printing module, where both editions look for it: the folder they carry, from their own.
module=$(find "$prefix/lib" -name symptra-printing.so 2>/dev/null | head -n 1)
if [ -z "$module" ]; then
    fail "no lib/.../symptra-printing.so"
else
    folder=$(realpath --relative-to="$prefix/bin" "$(dirname -- "$module")")
    for program in symptra symptra-admin; do
        grep -qaF "$folder" "$prefix/bin/$program" ||
            fail "bin/$program does not look for its printing module in $folder"
    done
fi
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
# Our licence and the notices of what the package carries.
cmp -s "$(dirname -- "$0")/../LICENSE" "$prefix/share/doc/symptra/LICENSE" ||
    fail "share/doc/symptra/LICENSE is not the project's licence"
notices="$prefix/share/doc/symptra/THIRD-PARTY-NOTICES.txt"
for needed in "LGPL-3.0" "Debian source package qt6-base" "may replace" "Carlito" "Tahoma"; do
    grep -qF "$needed" "$notices" 2>/dev/null || fail "THIRD-PARTY-NOTICES.txt does not say '$needed'"
done
# The guide for the clinic, and the administrator's menu entry that opens it where it lies.
grep -qF "Установка в клинике" "$prefix/share/doc/symptra/guide.html" 2>/dev/null ||
    fail "share/doc/symptra/guide.html is not the guide"
guide_entry="$prefix/share/applications/symptra-guide.desktop"
if [ ! -f "$guide_entry" ]; then
    fail "share/applications/symptra-guide.desktop missing"
else
    grep -qxF "Exec=xdg-open \"$prefix/share/doc/symptra/guide.html\"" "$guide_entry" ||
        fail "symptra-guide.desktop does not open the installed guide: $(grep ^Exec= "$guide_entry")"
    if [ -n "$validate" ]; then
        "$validate" "$guide_entry" || fail "desktop-file-validate rejects symptra-guide.desktop"
    fi
fi
settings="$prefix/etc/symptra/symptra.conf"
[ -f "$settings" ] || fail "etc/symptra/symptra.conf missing"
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

# The stand-in records its working folder and the number of its arguments, in a folder that
# any user may write in (the cases of a user who is not root).
chmod 755 "$work"
records="$work/records"
mkdir -m 1777 "$records"
for program in symptra symptra-admin; do
    printf '#!/bin/sh\n{ pwd; echo "%s $#"; } >"%s"\n' "$program" "$records/started" \
        >"$prefix/bin/$program"
    # And the kiosk's minutes it was handed.
    printf 'echo "${SYMPTRA_RESET_MINUTES-none}" >"%s"\n' "$records/reset" >>"$prefix/bin/$program"
done

# launch <launcher> <HOME> [<XDG_DATA_HOME>]: runs the launcher from another folder, the way
# the menu does, and prints the stand-in's record.
launch() {
    rm -f -- "$records/started"
    if [ $# -eq 3 ]; then
        (cd / && env HOME="$2" XDG_DATA_HOME="$3" "$prefix/bin/$1") || echo "$1 failed: $?"
    else
        (cd / && env -u XDG_DATA_HOME HOME="$2" "$prefix/bin/$1") || echo "$1 failed: $?"
    fi
    cat -- "$records/started" 2>/dev/null || true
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

# The machine's questionnaire folder, named in the settings with blanks around it as a hand may
# type it: an empty folder is filled and used by both editions, whatever the user's own folder.
shared="$work/clinic server/symptra"
mkdir -p -- "$shared"
cp -- "$settings" "$work/settings.installed"
printf '%s\n' "folder =  $shared  " >>"$settings"
reception="$work/home of reception"
mkdir -p -- "$reception"
record=$(launch symptra-launcher "$reception")
[ "$record" = "$shared
symptra 0" ] || fail "shared folder: the user edition ran as '$record', not in $shared"
seeded "$shared" || fail "shared folder: the empty folder was not filled from the sample"
[ ! -e "$reception/.local" ] || fail "shared folder: a folder of the user's own was made"
# A questionnaire there is the clinic's: not one file added or replaced.
printf 'edited\r\n' >"$shared/List.txt"
rm -- "$shared/about.txt"
record=$(launch symptra-admin-launcher "$home")
[ "$record" = "$shared
symptra-admin 0" ] || fail "shared folder: the administrator edition ran as '$record'"
[ "$(cat "$shared/List.txt")" = "$(printf 'edited\r')" ] || fail "shared folder: List.txt was replaced"
[ ! -e "$shared/about.txt" ] || fail "shared folder: about.txt was put into a questionnaire"

# A kiosk: reset_minutes= reaches the program as SYMPTRA_RESET_MINUTES, blanks dropped; a value
# that is not a whole number, or none, hands it nothing, whatever the user's environment held.
for case in "3=3" " 12 =12" "=none" "abc=none" "-1=none" "2 min=none"; do
    value=${case%=*} expected=${case##*=}
    cp -- "$work/settings.installed" "$settings"
    printf 'folder=%s\nreset_minutes=%s\n' "$shared" "$value" >>"$settings"
    rm -f -- "$records/reset"
    (cd / && env HOME="$home" SYMPTRA_RESET_MINUTES=99 "$prefix/bin/symptra-launcher") ||
        fail "reset_minutes=$value: the launcher failed"
    handed=$(cat -- "$records/reset" 2>/dev/null || echo "not started")
    [ "$handed" = "$expected" ] ||
        fail "reset_minutes=$value: the program was handed '$handed', not '$expected'"
done
cp -- "$work/settings.installed" "$settings"
printf 'folder=%s\n' "$shared" >>"$settings"
rm -f -- "$records/reset"
(cd / && env HOME="$home" SYMPTRA_RESET_MINUTES=5 "$prefix/bin/symptra-launcher") || true
[ "$(cat -- "$records/reset" 2>/dev/null)" = none ] ||
    fail "no reset_minutes: the program was handed the user's SYMPTRA_RESET_MINUTES"
rm -f -- "$records/reset"

# launch_refused <what> <folder> [runner...]: the user edition started with the settings naming
# <folder> must start nothing and say why in Russian, naming the folder, on the standard error
# and in a window (a stand-in zenity records what it is asked to show).
dialogs="$work/dialog tools"
mkdir -p -- "$dialogs"
printf '#!/bin/sh\nfor a; do echo "$a"; done >"%s"\n' "$records/dialog" >"$dialogs/zenity"
chmod 755 "$dialogs/zenity"
launch_refused() {
    what=$1 folder=$2
    shift 2
    cp -- "$work/settings.installed" "$settings"
    printf 'folder=%s\n' "$folder" >>"$settings"
    rm -f -- "$records/started" "$records/dialog"
    fresh="$records/home $what"
    mkdir -m 777 -p -- "$fresh"
    if (cd / && "$@" env HOME="$fresh" DISPLAY=:99 PATH="$dialogs:$PATH" \
        "$prefix/bin/symptra-launcher") 2>"$records/stderr"; then
        fail "$what: the launcher succeeded"
    fi
    [ ! -e "$records/started" ] || fail "$what: the program was started"
    [ -z "$(ls -A -- "$fresh")" ] || fail "$what: something was made in the user's home"
    grep -qF "«$folder»" "$records/stderr" || fail "$what: the message does not name the folder: $(cat "$records/stderr")"
    grep -qF "опросник" "$records/stderr" || fail "$what: the message is not Russian: $(cat "$records/stderr")"
    grep -qF "«$folder»" "$records/dialog" 2>/dev/null || fail "$what: no window told the user"
}
# A server that is off: its mount point holds nothing, so the folder is not there.
launch_refused "no such folder" "$work/server that is off/symptra"
[ ! -e "$work/server that is off" ] || fail "no such folder: it was created"

# The rights of a user who is not root: as such a user, or as nobody when run as root.
if [ "$(id -u)" -eq 0 ]; then
    if command -v runuser >/dev/null; then
        as_user="runuser -u nobody --"
    else
        as_user=""
        echo "runuser not found: the cases of a user who is not root are not checked"
    fi
else
    as_user="env"
fi
if [ -n "$as_user" ]; then
    closed="$work/closed/symptra"
    mkdir -p -- "$closed"
    seeded_copy() { for file in List.txt textsFile.txt about.txt button.png; do cp -- "$samples/$file" "$1/$file"; done; }
    seeded_copy "$closed"
    chmod 000 "$work/closed"
    launch_refused "no right to read" "$closed" $as_user
    chmod 755 "$work/closed"

    empty="$work/empty read-only"
    mkdir -p -- "$empty"
    chmod 555 "$empty"
    launch_refused "empty and read-only" "$empty" $as_user
    [ -z "$(ls -A -- "$empty")" ] || fail "empty and read-only: something was written there"
    chmod 755 "$empty"

    # Everyone reads the clinic's questionnaire; the folder is written by its administrators only.
    readable="$work/readable"
    mkdir -p -- "$readable"
    seeded_copy "$readable"
    chmod 555 "$readable"
    cp -- "$work/settings.installed" "$settings"
    printf 'folder=%s\n' "$readable" >>"$settings"
    rm -f -- "$records/started"
    (cd / && $as_user env HOME="$records" "$prefix/bin/symptra-launcher") ||
        fail "read-only folder: the launcher failed"
    [ "$(cat "$records/started" 2>/dev/null)" = "$readable
symptra 0" ] || fail "read-only folder: the user edition did not start in it"
    seeded "$readable" || fail "read-only folder: its files changed"
    chmod 755 "$readable"
fi
cp -- "$work/settings.installed" "$settings"

if [ "$failures" -ne 0 ]; then
    echo "$failures fault(s)"
    exit 1
fi
if [ -z "$validate" ]; then
    echo "desktop-file-validate not found (package desktop-file-utils): entries not validated, skipped"
    exit 77
fi
echo "installation checked"
