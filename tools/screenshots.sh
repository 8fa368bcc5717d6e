#!/usr/bin/env bash
# Renders the device page's gallery of states into docs/screenshots/ under Xvfb: a real X window, so
# the Material style draws as it does for the user. Uses (and builds) the test tree build/test.
#   tools/screenshots.sh [output folder]
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/lib/packages.sh
pelmora_ensure_packages tools/packages/*.txt

export CCACHE_BASEDIR="$PWD"
# Debug information names the build folder; leaving it out of the hash lets other checkouts share.
export CCACHE_NOHASHDIR=1
build=build/test
out="${1:-docs/screenshots}"
[ -f "$build/build.ninja" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPELMORA_WERROR=ON
cmake --build "$build" --target pelmora_gallery
mkdir -p "$out"
# The pointer rests in the corner, so that nothing shows a hover.
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x900x24" "$build/tests/main/pelmora_gallery" "$out"
