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
# The version header as CMake makes it, from the project's version.
numbers=$(sed -n 's/^project(Pelmora VERSION \([0-9.]*\).*/\1/p' "$src/CMakeLists.txt")
IFS=. read -r major minor patch tweak <<<"$numbers"
sed -e "s/@PROJECT_VERSION_MAJOR@/$major/; s/@PROJECT_VERSION_MINOR@/$minor/" \
    -e "s/@PROJECT_VERSION_PATCH@/$patch/; s/@PROJECT_VERSION_TWEAK@/$tweak/" \
    -e "s/@PELMORA_VERSION@/$major.$minor.$patch+$tweak/" "$resources/pelmoraversion.h.in" >"$work/pelmoraversion.h.new"
cmp -s "$work/pelmoraversion.h.new" "$work/pelmoraversion.h" || mv "$work/pelmoraversion.h.new" "$work/pelmoraversion.h"
if pelmora_stale "$work/pelmora.res.o" "$resources"/pelmora.rc "$resources"/pelmora.manifest "$resources"/pelmora.ico \
    "$work/pelmoraversion.h"; then
    "$windres" -c 65001 -O coff -I "$resources" -I "$work" -i "$resources/pelmora.rc" -o "$work/pelmora.res.o"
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
