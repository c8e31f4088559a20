#!/usr/bin/env bash
# Prepares the Wine prefix $WINEPREFIX for the Windows programs and their tests: created if new,
# with the design's fonts in its Fonts folder as a Windows has them there: Tahoma from Wine's own
# fonts (fonts-wine) and Carlito (fonts-crosextra-carlito), which Wine is told to give for
# Calibri, whose metrics it shares.
#   WINEPREFIX=<folder> scripts/wine-prefix.sh
set -euo pipefail
: "${WINEPREFIX:?WINEPREFIX names the prefix to prepare}"
export WINEDEBUG=-all

wineboot -i </dev/null >/dev/null 2>&1
fonts="$WINEPREFIX/drive_c/windows/Fonts"
mkdir -p "$fonts"
cp -u /usr/share/wine/fonts/tahoma.ttf /usr/share/wine/fonts/tahomabd.ttf "$fonts/"
cp -u /usr/share/fonts/truetype/crosextra/Carlito-*.ttf "$fonts/"
wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v Calibri /t REG_SZ /d Carlito /f \
    </dev/null >/dev/null 2>&1
# The registry is written to its files when the server ends; the next program starts one anew.
wineserver -w
