#!/usr/bin/env bash
# Builds Pelmora in release mode and starts it, on a fresh Debian 12 machine:
#   tools/run.sh [ARGUMENTS...]
# Installs the Debian packages it needs when they are missing, builds in build/release, lays out the run
# tree there (the program, data/, adb/adb from Debian's adb package) and starts the program with the
# arguments given. Needs a display (X11 or Wayland).
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "Pelmora needs a display: neither DISPLAY nor WAYLAND_DISPLAY is set." >&2
    exit 1
fi

. tools/lib/packages.sh
# Only what building and running need; the other lists serve the tests, the package, the art and the
# Windows build.
pelmora_ensure_packages tools/packages/{core,qml,l10n,help_links}.txt

. tools/lib/build.sh
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPELMORA_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target pelmora_run_tree
exec "$build/run/pelmora" "$@"
