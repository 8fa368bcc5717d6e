#!/usr/bin/env bash
# The program as its users get it, seen and driven through the accessibility tree (e2e.py).
#   run_e2e.sh PROGRAM_DIR [FAKEADB] [-- UNITTEST_ARGUMENTS]
#   run_e2e.sh --install BUILD_DIR [FAKEADB] [-- UNITTEST_ARGUMENTS]
# PROGRAM_DIR holds the program, data/ and adb/adb: a run tree, an install prefix or an unpacked package.
# --install lays out BUILD_DIR with `cmake --install` into a temporary prefix first, as users get it.
# FAKEADB is the fake adb server (tests/fakes); by default the one of build/test in this checkout.
# After "--", arguments for Python's unittest, such as "-k restart" to run one test.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
usage() {
    echo "usage: $0 PROGRAM_DIR|--install BUILD_DIR [FAKEADB] [-- UNITTEST_ARGUMENTS]" >&2
    exit 2
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ "${1:-}" = --install ]; then
    [ $# -ge 2 ] || usage
    cmake --install "$2" --prefix "$work/installed" >/dev/null
    set -- "$work/installed" "${@:3}"
fi
[ $# -ge 1 ] && [ "$1" != -- ] || usage
program_dir=$1
shift
fakeadb=$here/../../build/test/tests/fakes/fakeadb
if [ $# -gt 0 ] && [ "$1" != -- ]; then
    fakeadb=$1
    shift
fi
[ "${1:-}" = -- ] && shift

# A session bus of its own; the test starts its X server and the accessibility bus inside it. Debian's
# python3, where python3-pyatspi lives.
dbus-run-session -- /usr/bin/python3 "$here/e2e.py" --program-dir "$program_dir" --fakeadb "$fakeadb" \
    --catalogues "$here/../../app/l10n/translations" --work "$work" "$@"
