#!/usr/bin/env bash
# Copies the icons the screens use into app/assets/icons/: Material Symbols, rounded style, weight 400,
# from the npm package @material-symbols/svg-400 (Apache-2.0), installed into a throw-away folder, with
# the package's licence beside them. Run it by hand when an icon is added and commit the output; the
# build never needs Node.
#
# The package's plain files are the unfilled glyphs (FILL 0): rounded/check_circle.svg is the check-mark
# circle outline, rounded/lock.svg the lock outline, rounded/error.svg the error circle outline. The
# filled glyphs are the "-fill" files and are not used. The copies keep the symbol's own name, except
# where an entry reads name=source: the package files that glyph under another symbol name.
set -euo pipefail
cd "$(dirname "$0")/.."

version=0.48.2
out=app/assets/icons

# name: what the screens show it for
icons=(
    usb            # device ready; the large icon of the empty list
    schedule       # queued (clock)
    sync           # working (arrows)
    check_circle   # enabled (check-mark circle outline)
    error          # failed (error circle outline)
    lock           # unauthorized (lock outline)
    link_off       # offline (broken link)
    language       # language button (globe)
    content_copy   # copy an address or a link
    check          # copied; the current entry of the language menu
    open_in_new    # open a link in the browser
    qr_code_2      # show a link as a QR code
    close          # close a dialog
    expand_more=keyboard_arrow_down  # the language button's drop-down mark (the same chevron)
    wifi           # the Enable button; an address that answers from this computer
    terminal       # copy the connect command
)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && npm install --silent --no-audit --no-fund --no-save --ignore-scripts \
    "@material-symbols/svg-400@$version" >/dev/null)
pkg="$work/node_modules/@material-symbols/svg-400"

mkdir -p "$out"
rm -f "$out"/*.svg
for entry in "${icons[@]}"; do
    name=${entry%%=*}
    src="$pkg/rounded/${entry#*=}.svg"
    [ -f "$src" ] || { echo "no rounded symbol ${entry#*=} in @material-symbols/svg-400@$version" >&2; exit 1; }
    # The files end without a newline; add one so that the copies diff cleanly.
    { cat "$src"; echo; } >"$out/$name.svg"
done
cp "$pkg/LICENSE" "$out/LICENSE"
{
    echo "Material Symbols, rounded style, weight 400, unfilled, from the npm package"
    echo "@material-symbols/svg-400 $version (Apache License 2.0, see LICENSE)."
    echo "Copied by tools/vendor-icons.sh; edit the list there, not the files here."
} >"$out/README"
echo "Copied ${#icons[@]} icons into $out"
