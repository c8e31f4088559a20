#!/usr/bin/env bash
# Remakes the program's pictures with ImageMagick: the icon (a face mask with a red heart) in every
# size the windows and the desktop need, its multi-size .ico, the About window's picture with its
# versions for screens of two and four times the pixel density, and the green plate
# (samples/button.png) that lies behind every answer list and button.
#
# Everything is drawn on a canvas 8 to 16 times larger than the result and then box-averaged down,
# which gives clean anti-aliased edges. The icons up to 64 pixels get thicker lines so that they
# still read at that size, and the 16-pixel one is drawn pixel by pixel.
#
#   tools/make-pictures.sh        (needs imagemagick: `magick` or `convert`)
set -euo pipefail
cd "$(dirname "$0")/.."

if command -v magick >/dev/null; then
    im=(magick)
else
    im=(convert)
fi
icons=app/icons

# Floating-point arithmetic for the drawing coordinates.
calc() { awk "BEGIN { printf \"%.3f\", $1 }"; }

# The icon is designed on a 256 x 256 grid; $1 is the size in pixels it is made for, $2 the canvas.
# The mask's corners stand at (left, top) ... (right, bottom); its upper edge rises to the nose and
# its lower edge sinks to the chin through the two middle control points.
icon_drawing() {
    local size=$1 canvas=$2
    local left=40 right=216 top=82 bottom=172 nose=52 chin=228 flare=6
    local unit scale line loop pleat heart pleats
    unit=$(calc "256 / $size") # grid units per result pixel
    scale=$(calc "$canvas / 256")
    line=$(calc "($size >= 128) ? 4 : 1.35 * $unit")
    loop=$(calc "($size >= 128) ? 8 : 1.7 * $unit")
    pleat=$(calc "($size >= 64) ? 3.5 : 0.9 * $unit")
    heart=$(calc "($size >= 48) ? 1.05 : ($size >= 32 ? 1.12 : 1.2)")
    pleats="0.25 0.5 0.75"
    ((size >= 32)) || pleats=""

    cat <<MVG
viewbox 0 0 $canvas $canvas
affine $scale 0 0 $scale 0 0
push defs
push gradient body linear 0,$((top - 20)) 0,$((chin - 20))
stop-color '#ffffff' 0
stop-color '#c6def3' 1
pop gradient
push gradient heart linear 0,100 0,185
stop-color '#ff5a5f' 0
stop-color '#d3162a' 1
pop gradient
pop defs
fill none
stroke '#7290ad'
stroke-width $loop
stroke-linecap round
path 'M $((left + 8)),$((top + 6)) C 0,$((top - 6)) 0,$((bottom + 14)) $((left - flare + 6)),$((bottom - 6))'
path 'M $((right - 8)),$((top + 6)) C 256,$((top - 6)) 256,$((bottom + 14)) $((right + flare - 6)),$((bottom - 6))'
fill 'url(#body)'
stroke '#4a7fae'
stroke-width $line
stroke-linejoin round
path 'M $left,$top Q 128,$nose $right,$top L $((right + flare)),$bottom Q 128,$chin $((left - flare)),$bottom Z'
fill none
stroke '#93b9dc'
stroke-width $pleat
MVG
    # Folds across the mask, each bent between the curve of the upper and of the lower edge.
    local t side_y mid_y x0 x1
    for t in $pleats; do
        side_y=$(calc "$top + ($bottom - $top) * $t")
        mid_y=$(calc "$nose + ($chin - $nose) * $t")
        x0=$(calc "$left - $flare * $t + $line")
        x1=$(calc "$right + $flare * $t - $line")
        echo "path 'M $x0,$side_y Q 128,$mid_y $x1,$side_y'"
    done
    # The heart, centred on the mask and scaled about its centre.
    cat <<MVG
push graphic-context
affine $heart 0 0 $heart $(calc "128 * (1 - $heart)") $(calc "142 * (1 - $heart)")
fill 'url(#heart)'
stroke '$( ((size >= 32)) && echo '#9b0f1c' || echo none)'
stroke-width $(calc "$line / $heart")
path 'M 128,186 C 76,154 78,108 106,106 C 118,105 126,114 128,122 C 130,114 138,105 150,106 C 178,108 180,154 128,186 Z'
MVG
    if ((size >= 32)); then
        cat <<MVG
stroke none
fill '#ffffff'
fill-opacity 0.55
path 'M 98,122 C 98,112 108,110 114,114 C 108,116 102,122 101,130 Z'
MVG
    fi
    echo "pop graphic-context"
}

# $1 the size the drawing is made for (its line weights), $2 the pixels it is drawn with, $3 the file.
# A picture shown at 64 design pixels on a denser screen keeps the 64-pixel drawing, with more pixels.
draw_icon() {
    local size=$1 pixels=$2 file=$3 factor canvas
    factor=$((pixels >= 256 ? 8 : 16))
    canvas=$((pixels * factor))
    "${im[@]}" -size "${canvas}x${canvas}" xc:none -draw "$(icon_drawing "$size" "$canvas")" \
        -scale "${pixels}x${pixels}" -strip -define png:exclude-chunk=date,time -depth 8 "PNG32:$file"
}

make_icon() {
    draw_icon "$1" "$1" "$icons/symptra-$1.png"
}

# At 16 pixels curves only blur, so that size is drawn pixel by pixel.
make_icon_16() {
    local rows=(
        "................"
        "................"
        "................"
        "...oooooooooo..."
        ".lowwwwwwwwwwol."
        "l.owwrrwwrrwwo.l"
        "l.owrhrrrrrrwo.l"
        "l.owrrrrrrrrwo.l"
        "l.ovvrrrrrrvvo.l"
        "l.ovvvrrrrvvvo.l"
        ".lobbbbRRbbbbol."
        "..obbbbbbbbbbo.."
        "...oooooooooo..."
        "................"
        "................"
        "................"
    )
    local -A colour=(
        [o]='#4a7fae' [l]='#7d97b0' [w]='#ffffff' [v]='#e6f0fa' [b]='#cde2f4'
        [r]='#e0242f' [R]='#b5131f' [h]='#ff8a8e'
    )
    local draw="" x y c
    for y in "${!rows[@]}"; do
        for ((x = 0; x < 16; x++)); do
            c=${rows[y]:x:1}
            [[ $c == . ]] || draw+="fill '${colour[$c]}' point $x,$y "
        done
    done
    "${im[@]}" -size 16x16 xc:none -draw "$draw" -strip -define png:exclude-chunk=date,time -depth 8 "PNG32:$icons/symptra-16.png"
}

make_icon_16
for size in 32 48 64 128 256; do
    make_icon "$size"
done
cp "$icons/symptra-64.png" ui/pictures/about.png
draw_icon 64 128 ui/pictures/about@2x.png
draw_icon 64 256 ui/pictures/about@4x.png
"${im[@]}" "$icons"/symptra-{16,32,48,64,128,256}.png -strip -define png:exclude-chunk=date,time "$icons/symptra.ico"

# The plate: 124 x 40, a soft vertical green gradient, a thin darker rim, a light line under the
# top rim, and transparent rounded corners of radius 8.
make_plate() {
    local k=8 w=124 h=40 r=8
    local cw=$((w * k)) ch=$((h * k))
    "${im[@]}" -size "${cw}x${ch}" gradient:'#8cc04f'-'#5f9226' \
        \( -size "${cw}x${ch}" xc:none -fill white -draw "roundrectangle 0,0 $((cw - 1)),$((ch - 1)) $((r * k)),$((r * k))" \) \
        -alpha off -compose CopyOpacity -composite -compose over \
        -fill none -stroke '#b5dc86' -strokewidth "$k" \
        -draw "roundrectangle $((2 * k)),$((2 * k)) $((cw - 1 - 2 * k)),$((ch - 1 - 2 * k)) $(((r - 2) * k)),$(((r - 2) * k))" \
        -stroke '#46711a' -strokewidth "$k" \
        -draw "roundrectangle $((k / 2)),$((k / 2)) $((cw - 1 - k / 2)),$((ch - 1 - k / 2)) $((r * k - k / 2)),$((r * k - k / 2))" \
        -scale "${w}x${h}" -strip -define png:exclude-chunk=date,time -depth 8 "PNG32:samples/button.png"
}
make_plate
