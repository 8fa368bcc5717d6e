#!/usr/bin/env bash
# Builds the Windows-only registry reads of the theme (the apps' light-or-dark mode, the text size and
# its watch) with their test programs as Windows programs and runs them under Wine.
#   run_under_wine.sh <source root> <work folder> <Wine prefix>
set -euo pipefail

src=$(realpath "$1")
work=$(realpath -m "$2")

. "$src/tests/support/wine.sh"
pelmora_wine_tools

mkdir -p "$work"
programs=()
for name in appsuselighttheme textscalefactor; do
    programs+=("$work/${name}_test.exe")
    pelmora_wine_program "$work/${name}_test.exe" -ladvapi32 "$src/app/theme/win32/$name.cpp" \
        "$src/app/theme/win32/$name.h" "$src/tests/theme/win32/${name}_test.cpp" \
        "$src/tests/theme/win32/registryvalue.h" "$src/tests/support/win32check.h"
done

pelmora_wine_prefix "$3"
status=0
for program in "${programs[@]}"; do
    "$wine" "$program" </dev/null || status=1
done
exit $status
