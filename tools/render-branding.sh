#!/usr/bin/env bash
# Renders the application's own art from its SVG sources (app/assets/branding/src) to the PNGs the
# program shows and ships: the branding images at their display size and at 2x, the Windows icon sizes
# and the Linux hicolor icon set. Run it after changing a source and commit the PNGs; the build never
# needs rsvg-convert (package librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/lib/packages.sh
pelmora_ensure_packages tools/packages/branding.txt

src=app/assets/branding/src
out=app/assets/branding

# render <svg> <png> <width> [<height>]: a fixed width; the height follows the picture unless given.
render() {
    local args=(--format png --keep-aspect-ratio --width "$3")
    [ -n "${4:-}" ] && args+=(--height "$4")
    rsvg-convert "${args[@]}" --output "$2" "$1"
}

# branding <name> <width at 1x>: Qt picks <name>@2x.png on a screen of twice the density.
branding() {
    render "$src/$1.svg" "$out/$1.png" "$2"
    render "$src/$1.svg" "$out/$1@2x.png" "$(($2 * 2))"
}

branding app-icon 44                  # header icon, 44 x 44
branding quenby-studio-on-dark 132    # studio wordmark, 132 wide
branding quenby-studio-on-light 132
branding corvetta-icon 32             # store card icon, 32 x 32

# The application icon at one size: the simpler drawing below 32 pixels keeps small sizes sharp.
app_icon() {
    if [ "$1" -le 24 ]; then
        render "$src/app-icon-small.svg" "$2" "$1" "$1"
    else
        render "$src/app-icon.svg" "$2" "$1" "$1"
    fi
}

# The Windows icon group of the program (host/resources/pelmora.rc names these files).
mkdir -p host/resources/icons
for size in 16 20 24 32 40 48 64 128 256; do
    app_icon "$size" "host/resources/icons/pelmora-$size.png"
done

# The Linux icon theme entries of the desktop file.
hicolor=packaging/linux/icons/hicolor
for size in 16 22 24 32 48 64 128 256; do
    mkdir -p "$hicolor/${size}x${size}/apps"
    app_icon "$size" "$hicolor/${size}x${size}/apps/pelmora.png"
done
mkdir -p "$hicolor/scalable/apps"
cp "$src/app-icon.svg" "$hicolor/scalable/apps/pelmora.svg"
