#!/usr/bin/env bash
# Builds the program's Windows-only code with its real resources into a test program and runs it under
# Wine.
#   run_under_wine.sh <source root> <work folder> <Wine prefix>
set -euo pipefail

src=$(realpath "$1")
work=$(realpath -m "$2")
prefix=$3
here="$src/tests/host/win32"

. "$src/tests/support/wine.sh"
pelmora_wine_tools

mkdir -p "$work"
cxxflags=(-std=c++20 -O1 -Wall -Wextra -Werror -DUNICODE -D_UNICODE -I "$src" -I "$src/app")
libs=(-lshell32 -lversion -lole32 -luuid)

objects=()
for source in "$src"/host/win32/*.cpp "$src/app/preferences/win32/appdatafolder.cpp" "$here/host_win32_test.cpp"; do
    object="$work/$(basename "${source%.cpp}").o"
    header="${source%.cpp}.h"
    [ -e "$header" ] || header="$source"
    if pelmora_stale "$object" "$source" "$header" "$src"/host/win32/*.h "$src/tests/support/win32check.h"; then
        "$cxx" "${cxxflags[@]}" -c "$source" -o "$object"
    fi
    objects+=("$object")
done

resources="$src/host/resources"
if pelmora_stale "$work/pelmora.res.o" "$resources"/pelmora.rc "$resources"/pelmora.manifest "$resources"/pelmora.ico; then
    "$windres" -c 65001 -O coff -I "$resources" -i "$resources/pelmora.rc" -o "$work/pelmora.res.o"
fi
program="$work/host_win32_test.exe"
if pelmora_stale "$program" "${objects[@]}" "$work/pelmora.res.o"; then
    "$cxx" -static -o "$program" "${objects[@]}" "$work/pelmora.res.o" "${libs[@]}"
fi
# Beside the program, taken in place of the system's library where asked for (dwmapi=n below).
if pelmora_stale "$work/dwmapi.dll" "$here/fakedwmapi.cpp"; then
    "$cxx" "${cxxflags[@]}" -shared -static -o "$work/dwmapi.dll" "$here/fakedwmapi.cpp"
fi

pelmora_wine_prefix "$prefix"

status=0
run() {
    if ! "$@" </dev/null; then
        echo "$* failed" >&2
        status=1
    fi
}
WINEDLLOVERRIDES="$WINEDLLOVERRIDES;dwmapi=n" run "$wine" "$program" units
run "$wine" "$program" resources
run "$wine" "$program" arguments "a b" "" "café" "日本"
exit "$status"
