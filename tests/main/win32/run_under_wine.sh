#!/usr/bin/env bash
# Builds the Windows-only code and its test programs as Windows programs and runs them under Wine.
#   run_under_wine.sh <source root> <work folder>
# The Wine prefix lives in the work folder and is kept between runs: making one takes tens of seconds.
set -euo pipefail

src=$(realpath "$1")
work=$(realpath -m "$2")
here="$src/tests/main/win32"

cxx=x86_64-w64-mingw32-g++-posix
windres=x86_64-w64-mingw32-windres
# Debian's wine64 package installs its programs outside PATH; the wine package adds wrappers.
wine=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver64)
for tool in "$cxx" "$windres" "$wine" "$wineserver"; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "missing $tool: install the packages listed in tools/packages/windows.txt" >&2
        exit 1
    fi
done

mkdir -p "$work"
cxxflags=(-std=c++20 -O1 -Wall -Wextra -Werror -DUNICODE -D_UNICODE -I "$src/app")
libs=(-lshell32 -lversion -lole32 -luuid)

# True when `output` is missing or older than one of the inputs that follow it.
stale() {
    local output=$1 input
    shift
    [ -e "$output" ] || return 0
    for input in "$@" "$0"; do
        [ "$input" -nt "$output" ] && return 0
    done
    return 1
}

header="$src/app/main/win32/appdatafolder.h"
if stale "$work/appdatafolder.o" "$src/app/main/win32/appdatafolder.cpp" "$header"; then
    "$cxx" "${cxxflags[@]}" -c "$src/app/main/win32/appdatafolder.cpp" -o "$work/appdatafolder.o"
fi
if stale "$work/appdatafolder_test.o" "$here/appdatafolder_test.cpp" "$header"; then
    "$cxx" "${cxxflags[@]}" -c "$here/appdatafolder_test.cpp" -o "$work/appdatafolder_test.o"
fi

# scenario:program file name. The program's own name matters where the product name is missing.
programs=(standard:standard.exe cleaned:cleaned.exe noproduct:prefs.noproduct.exe nocompany:nocompany.exe)
for entry in "${programs[@]}"; do
    scenario=${entry%%:*}
    program=${entry#*:}
    if stale "$work/$scenario.res.o" "$here/$scenario.rc"; then
        "$windres" -c 65001 -O coff -i "$here/$scenario.rc" -o "$work/$scenario.res.o"
    fi
    if stale "$work/$program" "$work/appdatafolder_test.o" "$work/appdatafolder.o" "$work/$scenario.res.o"; then
        "$cxx" -static -o "$work/$program" "$work/appdatafolder_test.o" "$work/appdatafolder.o" \
            "$work/$scenario.res.o" "${libs[@]}"
    fi
done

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
