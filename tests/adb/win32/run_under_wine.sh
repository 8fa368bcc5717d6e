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
sources=("$src/app/adb/win32/killonclosejob.cpp" "$src/tests/adb/win32/killonclosejob_test.cpp")
if [ ! -e "$program" ] || [ -n "$(find "${sources[@]}" "$src/app/adb/win32/killonclosejob.h" "$0" -newer "$program")" ]; then
    "$cxx" -std=c++20 -O1 -Wall -Wextra -Werror -DUNICODE -D_UNICODE -municode -I "$src/app" -static \
        -o "$program" "${sources[@]}"
fi

# The prefix's server is ended on exit, and with it any process a failed run left behind.
pelmora_wine_prefix "$3"
"$wine" "$program" </dev/null
