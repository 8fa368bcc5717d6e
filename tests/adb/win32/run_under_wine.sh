#!/usr/bin/env bash
# Builds the bridge's Windows-only parts and their tests as Windows programs and runs them under Wine.
#   run_under_wine.sh <source root> <work folder> <Wine prefix>
set -euo pipefail

src=$(realpath "$1")
work=$(realpath -m "$2")

. "$src/tests/support/wine.sh"
pelmora_wine_tools

mkdir -p "$work"
jobs="$work/killonclosejob_test.exe"
pelmora_wine_program "$jobs" -municode "$src/app/adb/win32/killonclosejob.cpp" \
    "$src/app/adb/win32/killonclosejob.h" "$src/tests/adb/win32/killonclosejob_test.cpp" \
    "$src/tests/support/win32check.h"
listeners="$work/tcplisteners_test.exe"
pelmora_wine_program "$listeners" "-municode -liphlpapi -lws2_32" "$src/app/adb/win32/tcplisteners.cpp" \
    "$src/app/adb/win32/tcplisteners.h" "$src/tests/adb/win32/tcplisteners_test.cpp" \
    "$src/tests/support/win32check.h"

# The prefix's server is ended on exit, and with it any process a failed run left behind.
pelmora_wine_prefix "$3"
"$wine" "$jobs" </dev/null
"$wine" "$listeners" </dev/null
