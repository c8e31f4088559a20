#!/bin/sh
# Builds the two Debian packages of the build (cpack) and checks them: what each holds, that
# symptra-admin needs symptra of the same version, that the settings are a conffile, that the
# guide's menu entry opens the page symptra installs; then installs them into a scratch root
# (dpkg --root, so that the machine's own packages are not touched), edits the questionnaire in the folder the settings name and in a user's folder,
# upgrades to packages of a higher version, removes and purges them, and checks that every
# questionnaire file stays byte for byte and the settings stay until the purge.
# Needs root (dpkg installs as root, also into a scratch root); exits 77 (skipped) otherwise.
#
#   test_packages.sh <cpack> <build dir>
set -eu

cpack=$1 build=$2
if [ "$(id -u)" -ne 0 ]; then
    echo "dpkg installs as root only: skipped"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/packages" >"$work/cpack.log" 2>&1 || {
    cat "$work/cpack.log"
    exit 1
}
user=$(ls "$work"/packages/symptra_*.deb)
admin=$(ls "$work"/packages/symptra-admin_*.deb)
version=$(dpkg-deb -f "$user" Version)

# contents <package>: its files, one a line, without the leading dot.
contents() { dpkg-deb -c "$1" | awk '{ print $6 }' | sed 's/^\.//'; }
for file in /usr/bin/symptra /usr/bin/symptra-launcher /usr/share/applications/symptra.desktop \
    /etc/symptra/symptra.conf /usr/share/doc/symptra/LICENSE \
    /usr/share/doc/symptra/THIRD-PARTY-NOTICES.txt /usr/share/doc/symptra/guide.html \
    /usr/share/symptra/samples/List.txt; do
    contents "$user" | grep -qx "$file" || fail "symptra lacks $file"
done
contents "$user" | grep -q admin && fail "symptra holds the administrator edition: $(contents "$user" | grep admin)"
for file in /usr/bin/symptra-admin /usr/bin/symptra-admin-launcher \
    /usr/share/applications/symptra-admin.desktop /usr/share/applications/symptra-guide.desktop; do
    contents "$admin" | grep -qx "$file" || fail "symptra-admin lacks $file"
done
[ "$(contents "$admin" | grep -c -v '/$')" -eq 4 ] || fail "symptra-admin holds more: $(contents "$admin")"
# The guide's entry opens the page that symptra installs.
dpkg-deb --fsys-tarfile "$admin" | tar -xOf - ./usr/share/applications/symptra-guide.desktop |
    grep -qx 'Exec=xdg-open "/usr/share/doc/symptra/guide.html"' ||
    fail "the guide's menu entry does not open /usr/share/doc/symptra/guide.html"
dpkg-deb -f "$admin" Depends | grep -qF "symptra (= $version)" ||
    fail "symptra-admin does not need symptra $version: $(dpkg-deb -f "$admin" Depends)"
dpkg-deb --info "$user" conffiles | grep -qx /etc/symptra/symptra.conf ||
    fail "the settings are not a conffile"
for package in "$user" "$admin"; do
    dpkg-deb -f "$package" Description | grep -qF "Опросник" ||
        fail "$(basename "$package"): the description is not Russian"
done

# The same packages at a higher version, as the next release would be.
newer() { # <package> <output>
    dpkg-deb -R "$1" "$work/unpacked"
    sed -i "s/^Version: .*/Version: $version+1/; s/symptra (= $version)/symptra (= $version+1)/" \
        "$work/unpacked/DEBIAN/control"
    dpkg-deb -b "$work/unpacked" "$2" >/dev/null
    rm -rf -- "$work/unpacked"
}
newer "$user" "$work/symptra-newer.deb"
newer "$admin" "$work/symptra-admin-newer.deb"

# A scratch root with an empty package database; the libraries the programs need are the
# machine's, not the scratch root's, hence --force-depends.
root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
dpkg_root() { dpkg --root="$root" --force-depends --force-confold "$@" >>"$work/dpkg.log" 2>&1; }
dpkg_root -i "$user" "$admin" || fail "install: $(cat "$work/dpkg.log")"
[ -x "$root/usr/bin/symptra-admin-launcher" ] || fail "install: no administrator edition"

# The clinic's questionnaire and a user's own, edited; the settings naming the clinic's.
clinic=$root/srv/clinic/symptra
own=$root/home/reception/.local/share/symptra
mkdir -p "$clinic" "$own"
for folder in "$clinic" "$own"; do
    printf '1\r\nВопрос клиники\r\nда;нет\r\n' | iconv -t CP1251 >"$folder/List.txt"
    printf '0\r\n' >"$folder/textsFile.txt"
    printf 'своё\r\n' >"$folder/about.txt"
    printf 'PNG?' >"$folder/button.png"
done
echo "folder=/srv/clinic/symptra" >>"$root/etc/symptra/symptra.conf"
cp "$root/etc/symptra/symptra.conf" "$work/settings"
(cd "$root" && find srv home -type f | sort | xargs md5sum) >"$work/questionnaires"
unchanged() { # <when>
    (cd "$root" && md5sum --quiet -c "$work/questionnaires") >/dev/null 2>&1 ||
        fail "$1: a questionnaire file changed or went"
}

dpkg_root -i "$work/symptra-newer.deb" "$work/symptra-admin-newer.deb" ||
    fail "upgrade: $(cat "$work/dpkg.log")"
[ "$(dpkg-query --root="$root" -W -f='${Version}' symptra)" = "$version+1" ] ||
    fail "upgrade: symptra was not upgraded"
unchanged "upgrade"
cmp -s "$work/settings" "$root/etc/symptra/symptra.conf" || fail "upgrade: the settings were replaced"

dpkg_root -r symptra-admin symptra || fail "remove: $(cat "$work/dpkg.log")"
[ ! -e "$root/usr/bin/symptra" ] || fail "remove: the program stays"
unchanged "remove"
cmp -s "$work/settings" "$root/etc/symptra/symptra.conf" || fail "remove: the settings went"

dpkg_root -P symptra-admin symptra || fail "purge: $(cat "$work/dpkg.log")"
[ ! -e "$root/etc/symptra" ] || fail "purge: the settings stay"
unchanged "purge"

if [ "$failures" -ne 0 ]; then
    echo "$failures fault(s)"
    exit 1
fi
echo "packages checked"
