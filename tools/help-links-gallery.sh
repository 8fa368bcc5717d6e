#!/usr/bin/env bash
# Renders the help panel (English and Arabic, light and dark, with a failed open on the store card) and
# its QR-code dialog to PNG files, under Xvfb so that Material draws as on a desktop.
#   tools/help-links-gallery.sh [OUTPUT_DIR]     (default build/gallery/help_links)
# The pictures in docs/images/ come from here.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/lib/packages.sh
pelmora_ensure_packages tools/packages/*.txt

out="${1:-build/gallery/help_links}"
. tools/lib/build.sh
pelmora_test_build help_links_gallery
xvfb-run -a -s "-screen 0 1280x900x24" build/test/tests/help_links/help_links_gallery "$out"
