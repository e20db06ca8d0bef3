#!/bin/sh
# Builds one theme archive: renders its pictures to PNG at every size the
# program asks for (with a double-size "@2x" rendering beside each, for
# high-DPI screens) and zips them with the theme's theme.cfg. The archive is
# the same byte for byte on every build: fixed file times, sorted entries,
# no extra attributes.
#
#   make_theme.sh handdrawn SOURCE_DIR WORK_DIR OUT.zip   our SVG drawings
#   make_theme.sh tango SOURCE_DIR WORK_DIR OUT.zip       from the Tango icons
set -eu
kind=$1 source=$2 work=$3 out=$4
tango=${TANGO_ICONS:-/usr/share/icons/Tango}
icon_sizes="16 24 32 48 64"

rm -rf "$work"
mkdir -p "$work" "$(dirname "$out")"

render_svg() { # svg edge png
    rsvg-convert -w "$2" -h "$2" -o "$3" "$1"
}

# A Tango icon at an edge: the hand-tuned PNG where the set has one, else
# the scalable drawing.
render_tango() { # name edge png
    if [ -f "$tango/${2}x${2}/$1.png" ]; then
        cp "$tango/${2}x${2}/$1.png" "$3"
    else
        render_svg "$tango/scalable/$1.svg" "$2" "$3"
    fi
}

both_sizes() { # render-function source edge entry-without-.png
    "$1" "$2" "$3" "$work/$4.png"
    "$1" "$2" $(($3 * 2)) "$work/$4@2x.png"
}

button_edge() { # entry
    case $1 in button_convert) echo 64 ;; *) echo 48 ;; esac
}

case $kind in
handdrawn)
    for svg in "$source"/*.svg; do
        name=$(basename "$svg" .svg)
        case $name in
        button_*) both_sizes render_svg "$svg" "$(button_edge "$name")" "$name" ;;
        *) for size in $icon_sizes; do both_sizes render_svg "$svg" "$size" "${name}_$size"; done ;;
        esac
    done
    # A button without a drawing of its own is its icon, drawn larger.
    for name in convert infiles infolder; do
        if [ ! -f "$source/button_$name.svg" ]; then
            both_sizes render_svg "$source/$name.svg" "$(button_edge "button_$name")" "button_$name"
        fi
    done
    ;;
tango)
    # icons.map: one line per entry, "entry tango-icon-name".
    grep -v '^#' "$source/icons.map" | while read -r name icon; do
        [ -n "$name" ] || continue
        case $name in
        button_*) both_sizes render_tango "$icon" "$(button_edge "$name")" "$name" ;;
        *) for size in $icon_sizes; do both_sizes render_tango "$icon" "$size" "${name}_$size"; done ;;
        esac
    done
    ;;
*)
    echo "make_theme.sh: unknown theme kind $kind" >&2
    exit 1
    ;;
esac

# theme.cfg lines end with CR LF.
sed 's/\r*$/\r/' "$source/theme.cfg" >"$work/theme.cfg"

export TZ=UTC
find "$work" -type f -exec touch -d '1980-01-02 00:00:00' {} +
rm -f "$out.tmp"
(cd "$work" && find . -type f | sed 's|^\./||' | LC_ALL=C sort | zip -X -D -q -9 "$out.tmp" -@)
mv "$out.tmp" "$out"
