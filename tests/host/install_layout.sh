#!/usr/bin/env bash
# cmake --install lays out the same tree as the build: the programs pelmora and pelmora-cli, data/ (the
# application library and its modules' qmldir files) and adb/adb, with the window finding data/ beside
# itself.
#   install_layout.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/installed
cmake --install "$build" --prefix "$prefix" >/dev/null

status=0
for file in pelmora pelmora-cli data/libapp.so data/Pelmora/qmldir data/Pelmora/L10n/qmldir data/Pelmora/Theme/qmldir adb/adb; do
    if [ ! -e "$prefix/$file" ]; then
        echo "missing from the installed tree: $file" >&2
        status=1
    fi
done
# The installed tree and the run tree hold the same files.
(cd "$build/run" && find . -type f -o -type l | sort) >"$work/run.list"
(cd "$prefix" && find . -type f -o -type l | sort) >"$work/installed.list"
if ! diff -u "$work/run.list" "$work/installed.list" >&2; then
    echo "the installed tree differs from the run tree" >&2
    status=1
fi
runpath=$(readelf -d "$prefix/pelmora" | sed -n 's/.*R\(UN\)\?PATH.*\[\(.*\)\]/\2/p')
if [ "$runpath" != '$ORIGIN/data' ]; then
    echo "the program's library path is '$runpath', not '\$ORIGIN/data'" >&2
    status=1
fi
exit $status
