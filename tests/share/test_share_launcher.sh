#!/bin/sh
# The launcher with its settings naming a folder on a Samba share that a station reaches through
# GVFS (run by smbshare.py, which names the station's view of the share in SYMPTRA_STATION_1 and
# stops the server on request): with the server on, the program starts in that folder, filled
# from the sample; with the server off, the launcher says the folder cannot be reached, within
# half a minute, and starts nothing. The program is a stand-in that records where it started.
#
#   test_share_launcher.sh <launcher.sh.in> <samples dir>
set -eu

template=$1 samples=$2
share=${SYMPTRA_STATION_1:?run by smbshare.py}
work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# An installation as the package lays it out: bin/, share/symptra/samples/, etc/symptra/.
prefix=$work/prefix
mkdir -p "$prefix/bin" "$prefix/share/symptra/samples" "$prefix/etc/symptra"
sed -e 's|@SYMPTRA_PROGRAM@|symptra|' -e 's|@SYMPTRA_SAMPLES_FROM_BIN@|../share/symptra/samples|' \
    "$template" >"$prefix/bin/symptra-launcher"
cp -- "$samples"/* "$prefix/share/symptra/samples/"
printf '#!/bin/sh\npwd >"%s"\n' "$work/started" >"$prefix/bin/symptra"
chmod +x "$prefix/bin/symptra-launcher" "$prefix/bin/symptra"
folder=$share/symptra
mkdir -- "$folder"
echo "folder=$folder" >"$prefix/etc/symptra/symptra.conf"

# The server on: started in the share's folder, which the sample fills.
env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/symptra-launcher" 2>"$work/stderr" ||
    fail "the launcher failed with the server on: $(cat "$work/stderr")"
[ "$(cat "$work/started" 2>/dev/null)" = "$folder" ] || fail "the program did not start in $folder"
for file in List.txt textsFile.txt about.txt button.png; do
    cmp -s "$samples/$file" "$folder/$file" || fail "$file was not copied from the sample"
done

# The server off: the message, and nothing started.
rm -f -- "$work/started"
$SYMPTRA_SAMBA_CONTROL stop
began=$(date +%s)
status=0
timeout 120 env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/symptra-launcher" 2>"$work/stderr" ||
    status=$?
took=$(($(date +%s) - began))
echo "server off: the launcher ended with $status after $took s: $(cat "$work/stderr")"
[ "$status" = 1 ] || fail "the launcher ended with $status, not 1"
[ "$took" -lt 30 ] || fail "the launcher took $took s"
grep -qF "Папка опросника «$folder» недоступна" "$work/stderr" || fail "no message naming the folder"
[ ! -e "$work/started" ] || fail "the program was started"
$SYMPTRA_SAMBA_CONTROL start

[ "$failures" = 0 ]
