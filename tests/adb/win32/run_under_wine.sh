#!/usr/bin/env bash
# Builds the kill-on-close job and its test as a Windows program and runs it under Wine.
#   run_under_wine.sh <source root> <work folder> <Wine prefix>
set -euo pipefail

src=$(realpath "$1")
work=$(realpath -m "$2")

. "$src/tests/support/wine.sh"
pelmora_wine_tools

mkdir -p "$work"
program="$work/killonclosejob_test.exe"
pelmora_wine_program "$program" -municode "$src/app/adb/win32/killonclosejob.cpp" \
    "$src/app/adb/win32/killonclosejob.h" "$src/tests/adb/win32/killonclosejob_test.cpp" \
    "$src/tests/support/win32check.h"

# The prefix's server is ended on exit, and with it any process a failed run left behind.
pelmora_wine_prefix "$3"
"$wine" "$program" </dev/null
