#!/usr/bin/env bash
# Builds the Windows-only registry read of the apps' light-or-dark mode with its test program as a
# Windows program and runs it under Wine.
#   run_under_wine.sh <source root> <work folder>
# The Wine prefix lives in the work folder and is kept between runs: making one takes tens of seconds.
set -euo pipefail

src=$(realpath "$1")
work=$(realpath -m "$2")

cxx=x86_64-w64-mingw32-g++-posix
# Debian's wine64 package installs its programs outside PATH; the wine package adds wrappers.
wine=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver64)
for tool in "$cxx" "$wine" "$wineserver"; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "missing $tool: install the packages listed in tools/packages/windows.txt" >&2
        exit 1
    fi
done

mkdir -p "$work"
program="$work/appsuselighttheme_test.exe"
sources=("$src/app/theme/win32/appsuselighttheme.cpp" "$src/tests/theme/win32/appsuselighttheme_test.cpp")
if [ ! -e "$program" ] || [ -n "$(find "${sources[@]}" "$src/app/theme/win32/appsuselighttheme.h" "$0" -newer "$program")" ]; then
    "$cxx" -std=c++20 -O1 -Wall -Wextra -Werror -DUNICODE -D_UNICODE -I "$src/app" -static \
        -o "$program" "${sources[@]}" -ladvapi32
fi

export WINEPREFIX="$work/wineprefix"
export WINEDEBUG=-all
export WINESERVER="$wineserver"
# No display here: Wine's null graphics driver, and no offer to install its Mono and Gecko add-ons.
export WINEDLLOVERRIDES="mscoree=;mshtml="
unset DISPLAY WAYLAND_DISPLAY

# The prefix's wine server would otherwise linger for seconds after the last program.
trap '"$wineserver" -k >/dev/null 2>&1 || true' EXIT

if [ ! -f "$WINEPREFIX/.pelmora-ready" ]; then
    echo "Making the Wine prefix $WINEPREFIX (once; this takes a while)"
    rm -rf "$WINEPREFIX"
    WINEARCH=win64 "$wine" wineboot --init </dev/null >/dev/null 2>&1
    "$wine" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f </dev/null >/dev/null
    # Let the server write the registry out before the prefix counts as ready.
    "$wineserver" -w
    touch "$WINEPREFIX/.pelmora-ready"
fi

"$wine" "$program" </dev/null
