#!/usr/bin/env bash
# Builds the Windows-only registry read of the apps' light-or-dark mode with its test program as a
# Windows program and runs it under Wine.
#   run_under_wine.sh <source root> <work folder> <Wine prefix>
set -euo pipefail

src=$(realpath "$1")
work=$(realpath -m "$2")

. "$src/tests/support/wine.sh"
pelmora_wine_tools

mkdir -p "$work"
program="$work/appsuselighttheme_test.exe"
pelmora_wine_program "$program" -ladvapi32 "$src/app/theme/win32/appsuselighttheme.cpp" \
    "$src/app/theme/win32/appsuselighttheme.h" "$src/tests/theme/win32/appsuselighttheme_test.cpp"

pelmora_wine_prefix "$3"
"$wine" "$program" </dev/null
