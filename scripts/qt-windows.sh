#!/usr/bin/env bash
# Qt for 64-bit Windows, cross-built from Debian's own source package qt6-base with MinGW-w64
# (the -posix compilers, as our programs use) against the host tools of qt6-base-dev-tools, the
# same Qt version as the Linux build. Only qtbase's Core, Gui, Widgets, PrintSupport and Test, the
# windows and offscreen platform plugins and the Windows style; zlib, libpng, pcre2, freetype and
# harfbuzz bundled; nothing the programs do not use (no network, SQL, XML, OpenGL, D-Bus, Vulkan,
# ICU, SSL).
#
# Shared, not static: the two editions and the GUI tests share one set of DLLs (a static Qt would
# be linked into every test), plugins load as on any Windows install, and the DLLs can be replaced
# by the user as the LGPL asks.
#
# The install goes to a cache folder outside the clone, named by the source version and this
# script's own hash, and is reused when present:
#   $SYMPTRA_QT_WINDOWS, or /var/cache/symptra/qt-<version>-mingw64-<hash>
# SYMPTRA_QT_WINDOWS_TARBALL=<file or folder> takes a packed install (made by --pack) in place of
# the build when its key matches; a folder is searched for qt-<key>.tar.xz.
#   scripts/qt-windows.sh          builds (or reuses) and prints the install folder last
#   scripts/qt-windows.sh --key    prints the key only
#   scripts/qt-windows.sh --pack <folder>   packs the install as <folder>/qt-<key>.tar.xz
set -euo pipefail
cd "$(dirname "$0")/.."

say() { echo "qt-windows: $*" >&2; }
sudo=""
[[ $(id -u) -eq 0 ]] || sudo="sudo"

# apt-get source needs a deb-src entry; one is added beside each deb entry when there is none.
ensure_deb_src() {
    if grep -rqsE '^\s*(Types:.*\bdeb-src\b|deb-src\s)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
        return
    fi
    say "adding deb-src entries for the configured Debian suites"
    local list=/etc/apt/sources.list.d/symptra-deb-src
    {
        for file in /etc/apt/sources.list.d/*.sources; do
            [[ -e $file ]] || continue
            # deb822: every stanza whose Types has deb, again with deb-src only.
            awk 'BEGIN { RS = ""; ORS = "\n\n" }
                 /(^|\n)Types:([^\n]* )?deb( |\n|$)/ { sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$file"
        done
    } | $sudo tee "$list.sources" >/dev/null
    if [[ -f /etc/apt/sources.list ]]; then
        sed -n 's/^\s*deb\s/deb-src /p' /etc/apt/sources.list | $sudo tee "$list.list" >/dev/null
    fi
    $sudo apt-get update -qq
}

source_version() {
    # The version that apt-get source fetches: the installed host Qt's, so host tools and target
    # libraries are the same Qt.
    dpkg-query -W -f='${source:Version}' qt6-base-dev 2>/dev/null \
        || dpkg-query -W -f='${Version}' qt6-base-dev-tools
}

# The recipe: what makes one build differ from another. The cache key hashes these two functions
# (as bash prints them, without comments), so that a change to them builds anew.

# The -posix compilers: their libstdc++ has std::thread, as the programs' does. The programs'
# own toolchain (cmake/mingw-w64-x86_64.cmake) does not serve here: its package search stays
# inside the MinGW root, where Qt's build would not find the host Qt's tools, and it links
# executables statically and runs them under Wine, neither of which Qt's build wants.
write_toolchain() {
    cat >"$1" <<'EOF'
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
EOF
}

# Run in the build folder with the source in ../src. Debian's source drops the Wintab headers,
# hence no tablet events; Direct2D stays on, as the windows plugin of 6.4 does not link without it.
configure_qt() {
    ../src/configure -prefix "$2" -release -shared -opensource -confirm-license \
        -xplatform win32-g++ -device-option CROSS_COMPILE=x86_64-w64-mingw32- -qt-host-path /usr \
        -nomake examples -nomake tests \
        -qt-zlib -qt-libpng -no-libjpeg -qt-pcre -qt-freetype -qt-harfbuzz -no-icu \
        -no-opengl -no-dbus -no-vulkan -no-openssl -no-feature-network -no-feature-sql \
        -no-feature-xml -no-feature-concurrent -no-feature-tabletevent -accessibility \
        -- -G Ninja -DCMAKE_TOOLCHAIN_FILE="$1" -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
}

script_hash=$(declare -f write_toolchain configure_qt | sha256sum | cut -c1-12)
version=$(source_version)
key="${version//[^A-Za-z0-9.]/_}-mingw64-$script_hash"
prefix=${SYMPTRA_QT_WINDOWS:-/var/cache/symptra/qt-$key}

case "${1:-}" in
--key)
    echo "$key"
    exit 0
    ;;
--pack)
    [[ -f $prefix/symptra-qt-key ]] || { say "no install at $prefix to pack"; exit 1; }
    mkdir -p "$2"
    say "packing $prefix into $2/qt-$key.tar.xz"
    tar -C "$prefix" --exclude=symptra-qt-key -cf "$2/qt-$key.tar" .
    tar -C "$prefix" -rf "$2/qt-$key.tar" symptra-qt-key
    xz -T0 -f "$2/qt-$key.tar"
    exit 0
    ;;
"") ;;
*)
    echo "usage: scripts/qt-windows.sh [--key | --pack <folder>]" >&2
    exit 2
    ;;
esac

if [[ -f $prefix/symptra-qt-key && $(<"$prefix/symptra-qt-key") == "$key" ]]; then
    say "reusing $prefix"
    echo "$prefix"
    exit 0
fi

tarball=${SYMPTRA_QT_WINDOWS_TARBALL:-}
[[ -d $tarball ]] && tarball="$tarball/qt-$key.tar.xz"
if [[ -n $tarball && -f $tarball ]]; then
    say "unpacking $tarball"
    rm -rf "$prefix" && mkdir -p "$prefix"
    # The key file is packed last (--pack), so a whole archive is one that carries it.
    tar -C "$prefix" -xJf "$tarball"
    if [[ $(cat "$prefix/symptra-qt-key" 2>/dev/null) == "$key" ]]; then
        echo "$prefix"
        exit 0
    fi
    say "the packed install's key is not $key; building instead"
    rm -rf "$prefix"
fi

start=$SECONDS
bash scripts/deps.sh --windows
command -v dpkg-source >/dev/null || DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq dpkg-dev
ensure_deb_src

build=${SYMPTRA_QT_WINDOWS_BUILD:-$prefix.build}
mkdir -p "$build"
say "fetching the source of qt6-base $version into $build"
if [[ ! -d $build/src ]]; then
    (cd "$build" && rm -rf fetch && mkdir fetch && cd fetch && apt-get source -qq "qt6-base=$version" >&2)
    mv "$build"/fetch/qt6-base-*/ "$build/src"
    rm -rf "$build/fetch"
fi

# A build that was stopped goes on where it stood: its folder is named by the same key.
if [[ -f $build/configured ]]; then
    say "resuming the build in $build"
else
    say "configuring (log: $build/configure.log)"
    write_toolchain "$build/toolchain.cmake"
    rm -rf "$build/obj" && mkdir -p "$build/obj"
    (cd "$build/obj" && configure_qt "$build/toolchain.cmake" "$prefix") >"$build/configure.log" 2>&1 \
        || { tail -40 "$build/configure.log" >&2; exit 1; }
    touch "$build/configured"
fi

say "building (log: $build/build.log)"
# Ninja's [n/m] lines are the progress: one in fifty is shown.
if ! cmake --build "$build/obj" --parallel "$(nproc)" 2>&1 | tee "$build/build.log" \
    | awk '/^\[[0-9]+\/[0-9]+\]/ { if (++n % 50 == 1) { print "qt-windows: " $1; fflush() } }' >&2; then
    tail -40 "$build/build.log" >&2
    exit 1
fi

# The key file is written last: an install without it is an unfinished one.
rm -rf "$prefix"
cmake --install "$build/obj" >"$build/install.log"
echo "$key" >"$prefix/symptra-qt-key"
rm -rf "$build"
say "built in $(((SECONDS - start) / 60)) min $(((SECONDS - start) % 60)) s: $prefix"
echo "$prefix"
