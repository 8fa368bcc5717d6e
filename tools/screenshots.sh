#!/usr/bin/env bash
# Renders the device page's gallery of states into docs/screenshots/ under Xvfb: a real X window, so
# the Material style draws as it does for the user. Uses (and builds) the test tree build/test.
#   tools/screenshots.sh [output folder]
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/lib/packages.sh
pelmora_ensure_packages tools/packages/*.txt

out="${1:-docs/screenshots}"
. tools/lib/build.sh
pelmora_test_build pelmora_gallery
mkdir -p "$out"
# The pointer rests in the corner, so that nothing shows a hover.
# In a network namespace of its own, as the tests run: nothing it shows can reach another machine.
QT_QPA_PLATFORM=xcb tests/support/isolated.sh xvfb-run -a -s "-screen 0 1280x900x24" \
    build/test/tests/devicepage/pelmora_gallery "$out"
