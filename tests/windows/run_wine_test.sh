#!/usr/bin/env bash
# Runs one of the Python tests of this folder in a Wine prefix of its own.
#   run_wine_test.sh [--display] <source root> <Wine prefix> <test.py> <arguments...>
# --display: the prefix draws on X (the test starts its own X server) instead of Wine's null driver,
# and the test gets wininfo.exe, built here, as its argument after the ones given.
set -euo pipefail
display=false
if [ "$1" = --display ]; then
    display=true
    shift
fi
src=$(realpath "$1")
. "$src/tests/support/wine.sh"
pelmora_wine_tools
pelmora_wine_prefix "$2"
export WINE=$wine
shift 2
extra=()
if $display; then
    "$wine" reg delete 'HKCU\Software\Wine\Drivers' /v Graphics /f </dev/null >/dev/null 2>&1 || true
    wininfo=$WINEPREFIX/wininfo.exe
    pelmora_wine_program "$wininfo" "-municode -lgdi32 -ldwmapi" "$src/tests/windows/wininfo.cpp"
    extra=("$wininfo")
    # The prefix's server and its desktop were started above without a display: end them, so that the
    # test's first program starts them again on the test's own X server.
    "$wineserver" -k >/dev/null 2>&1 || true
    "$wineserver" -w >/dev/null 2>&1 || true
fi
script=$1
shift
# The arguments after the first four (work, program, fake, and wininfo where drawn) stay last.
python3 "$script" "${@:1:3}" "${extra[@]}" "${@:4}"
