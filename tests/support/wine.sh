# Sourced by the scripts that run our Windows test programs under Wine: finds the tools and prepares the
# one Wine prefix they share. CTest runs those tests one at a time (RESOURCE_LOCK wine), as they share
# the prefix and its server.
#   pelmora_wine_tools            sets cxx, windres, wine, wineserver; fails when one is missing
#   pelmora_wine_prefix <folder>  exports the Wine environment for the prefix <folder>, making it once
#   pelmora_stale <output> <input>...  true when output is missing or older than an input or the calling script

pelmora_wine_tools() {
    cxx=x86_64-w64-mingw32-g++-posix
    windres=x86_64-w64-mingw32-windres
    # Debian's wine64 package installs its programs outside PATH; the wine package adds wrappers.
    wine=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
    wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver64)
    local tool
    for tool in "$cxx" "$windres" "$wine" "$wineserver"; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "missing $tool: install the packages listed in tools/packages/windows.txt" >&2
            return 1
        fi
    done
}

pelmora_wine_prefix() {
    export WINEPREFIX
    WINEPREFIX=$(realpath -m "$1")
    export WINEDEBUG=-all
    export WINESERVER="$wineserver"
    # No display here: Wine's null graphics driver, and no offer to install its Mono and Gecko add-ons.
    export WINEDLLOVERRIDES="mscoree=;mshtml="
    unset DISPLAY WAYLAND_DISPLAY

    # The prefix's wine server would otherwise linger for seconds after the last program. Waiting for
    # it to be gone, here and at the end of the test before, keeps the next test's first program from
    # reaching a server that is still going down (that program then fails without running).
    "$wineserver" -w >/dev/null 2>&1 || true
    trap '"$wineserver" -k >/dev/null 2>&1 || true; "$wineserver" -w >/dev/null 2>&1 || true' EXIT

    if [ ! -f "$WINEPREFIX/.pelmora-ready" ]; then
        echo "Making the Wine prefix $WINEPREFIX (once; this takes a while)"
        rm -rf "$WINEPREFIX"
        mkdir -p "$(dirname "$WINEPREFIX")"
        WINEARCH=win64 "$wine" wineboot --init </dev/null >/dev/null 2>&1
        "$wine" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f </dev/null >/dev/null
        # Let the server write the registry out before the prefix counts as ready.
        "$wineserver" -w
        touch "$WINEPREFIX/.pelmora-ready"
    fi
}

pelmora_stale() {
    local output=$1 input
    shift
    [ -e "$output" ] || return 0
    for input in "$@" "$0"; do
        [ "$input" -nt "$output" ] && return 0
    done
    return 1
}

# pelmora_wine_program <program> "<flags>" <file>...: builds a test program from the .cpp files among the
# files, with the sources under $src/app on the include path, when it is missing or older than one of
# the files or the calling script. The flags follow the sources (libraries, -municode).
pelmora_wine_program() {
    local program=$1 flags=$2 file sources=()
    shift 2
    for file in "$@"; do
        [[ $file == *.cpp ]] && sources+=("$file")
    done
    if pelmora_stale "$program" "$@"; then
        # shellcheck disable=SC2086 # the flags are words
        "$cxx" -std=c++20 -O1 -Wall -Wextra -Werror -DUNICODE -D_UNICODE -I "$src/app" -static \
            -o "$program" "${sources[@]}" $flags
    fi
}
