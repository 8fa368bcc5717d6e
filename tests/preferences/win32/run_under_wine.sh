#!/usr/bin/env bash
# Builds the Windows-only code and its test programs as Windows programs and runs them under Wine.
#   run_under_wine.sh <source root> <work folder> <Wine prefix>
# The Wine prefix is shared with the other Windows tests and kept between runs: making one takes tens of
# seconds.
set -euo pipefail

src=$(realpath "$1")
work=$(realpath -m "$2")
prefix=$3
here="$src/tests/preferences/win32"

. "$src/tests/support/wine.sh"
pelmora_wine_tools

mkdir -p "$work"
cxxflags=(-std=c++20 -O1 -Wall -Wextra -Werror -DUNICODE -D_UNICODE -I "$src/app")
libs=(-lshell32 -lversion -lole32 -luuid)

header="$src/app/preferences/win32/appdatafolder.h"
if pelmora_stale "$work/appdatafolder.o" "$src/app/preferences/win32/appdatafolder.cpp" "$header"; then
    "$cxx" "${cxxflags[@]}" -c "$src/app/preferences/win32/appdatafolder.cpp" -o "$work/appdatafolder.o"
fi
if pelmora_stale "$work/appdatafolder_test.o" "$here/appdatafolder_test.cpp" "$header" \
    "$src/tests/support/win32check.h"; then
    "$cxx" "${cxxflags[@]}" -c "$here/appdatafolder_test.cpp" -o "$work/appdatafolder_test.o"
fi

# scenario:program file name. The program's own name matters where the product name is missing.
programs=(standard:standard.exe cleaned:cleaned.exe noproduct:prefs.noproduct.exe nocompany:nocompany.exe)
for entry in "${programs[@]}"; do
    scenario=${entry%%:*}
    program=${entry#*:}
    if pelmora_stale "$work/$scenario.res.o" "$here/$scenario.rc"; then
        "$windres" -c 65001 -O coff -i "$here/$scenario.rc" -o "$work/$scenario.res.o"
    fi
    if pelmora_stale "$work/$program" "$work/appdatafolder_test.o" "$work/appdatafolder.o" "$work/$scenario.res.o"; then
        "$cxx" -static -o "$work/$program" "$work/appdatafolder_test.o" "$work/appdatafolder.o" \
            "$work/$scenario.res.o" "${libs[@]}"
    fi
done

pelmora_wine_prefix "$prefix"

status=0
for entry in "${programs[@]}"; do
    scenario=${entry%%:*}
    program=${entry#*:}
    if ! "$wine" "$work/$program" "$scenario" </dev/null; then
        echo "$program failed" >&2
        status=1
    fi
done
exit "$status"
