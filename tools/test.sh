#!/usr/bin/env bash
# Builds Pelmora and runs every test through CTest, on a fresh Debian 12 machine.
#   tools/test.sh              a normal build in build/test
#   tools/test.sh --sanitize   the same with AddressSanitizer and UBSan, in build/sanitize
# Installs the Debian packages it needs when they are missing. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/lib/packages.sh

variant=test
cmake_args=(-DCMAKE_BUILD_TYPE=Debug -DPELMORA_WERROR=ON)
ctest_args=()
case "${1:-}" in
    "") ;;
    --sanitize)
        variant=sanitize
        cmake_args+=(-DPELMORA_SANITIZE=ON)
        # Full stacks on every allocation, so that the suppressions of Qt's own leaks can name the
        # Qt function that made them (tools/sanitizers/lsan.supp).
        export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:fast_unwind_on_malloc=0
        export LSAN_OPTIONS=suppressions=$PWD/tools/sanitizers/lsan.supp
        ctest_args+=(-LE wholeprogram)
        export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
        ;;
    *) echo "usage: $0 [--sanitize]" >&2; exit 2 ;;
esac

pelmora_ensure_packages tools/packages/*.txt

. tools/lib/build.sh
build="build/$variant"
cmake -S . -B "$build" -G Ninja "${cmake_args[@]}"
cmake --build "$build"
# Tests start real child processes and servers on loopback; two at a time keeps the machine responsive.
# All of them in a network namespace of their own: nothing they start can reach another machine.
QT_QPA_PLATFORM=offscreen tests/support/isolated.sh ctest --test-dir "$build" --output-on-failure --timeout 900 -j 2 "${ctest_args[@]}"
