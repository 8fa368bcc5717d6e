#!/usr/bin/env bash
# Builds the kill-on-close job and its test as a Windows program and runs it under Wine.
#   run_under_wine.sh <source root> <work folder> <Wine prefix>
# The prefix is the one the other Windows tests use (made once; CTest never runs them at the same time).
set -euo pipefail

src=$(realpath "$1")
work=$(realpath -m "$2")
export WINEPREFIX=$(realpath -m "$3")

cxx=x86_64-w64-mingw32-g++-posix
wine=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver64)
for tool in "$cxx" "$wine" "$wineserver"; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "missing $tool: install the packages listed in tools/packages/windows.txt" >&2
        exit 1
    fi
done

mkdir -p "$work"
program="$work/killonclosejob_test.exe"
sources=("$src/app/adb/win32/killonclosejob.cpp" "$src/tests/adb/win32/killonclosejob_test.cpp")
rebuild=0
[ -e "$program" ] || rebuild=1
for input in "${sources[@]}" "$src/app/adb/win32/killonclosejob.h" "$0"; do
    [ "$rebuild" = 1 ] || [ ! "$input" -nt "$program" ] || rebuild=1
done
if [ "$rebuild" = 1 ]; then
    "$cxx" -std=c++20 -O1 -Wall -Wextra -Werror -DUNICODE -D_UNICODE -municode -I "$src/app" -static \
        -o "$program" "${sources[@]}"
fi

export WINEDEBUG=-all
export WINESERVER="$wineserver"
export WINEDLLOVERRIDES="mscoree=;mshtml="
unset DISPLAY WAYLAND_DISPLAY
# Ends the prefix's server, and with it any process a failed run left behind.
trap '"$wineserver" -k >/dev/null 2>&1 || true' EXIT

if [ ! -f "$WINEPREFIX/.pelmora-ready" ]; then
    echo "Making the Wine prefix $WINEPREFIX (once; this takes a while)"
    rm -rf "$WINEPREFIX"
    mkdir -p "$(dirname "$WINEPREFIX")"
    WINEARCH=win64 "$wine" wineboot --init </dev/null >/dev/null 2>&1
    "$wine" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f </dev/null >/dev/null
    "$wineserver" -w
    touch "$WINEPREFIX/.pelmora-ready"
fi

"$wine" "$program" </dev/null
