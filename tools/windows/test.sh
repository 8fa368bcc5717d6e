#!/usr/bin/env bash
# Runs the tests of Pelmora for Windows under Wine (CTest, label windows) against what
# tools/windows/build.sh made: the program folder, its installer, and the fake adb server for Windows.
# The CLI's output is compared with the Linux pelmora-cli's, built here in build/test.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
cd "$top"
. tools/lib/packages.sh
pelmora_ensure_packages tools/packages/*.txt

if [ ! -f build/windows/pelmora-version.txt ]; then
    echo "build/windows is missing: run tools/windows/build.sh first." >&2
    exit 1
fi
read -r version <build/windows/pelmora-version.txt
name=Pelmora-$version-windows-x64
for made in "dist/$name" "dist/$name-setup.exe" build/windows/tests/fakes/fakeadb.exe; do
    if [ ! -e "$made" ]; then
        echo "$made is missing: run tools/windows/build.sh first." >&2
        exit 1
    fi
done

. tools/lib/build.sh
pelmora_test_build pelmora-cli fakeadb
cmake -S tests/windows -B build/windows-tests -G Ninja \
    -DPELMORA_SOURCE_DIR="$top" \
    -DPELMORA_WINDOWS_DIST="$top/dist/$name" \
    -DPELMORA_WINDOWS_SETUP="$top/dist/$name-setup.exe" \
    -DPELMORA_WINDOWS_FAKE_ADB="$top/build/windows/tests/fakes/fakeadb.exe" \
    -DPELMORA_LINUX_CLI="$top/build/test/run/pelmora-cli" \
    -DPELMORA_LINUX_FAKE_ADB="$top/build/test/tests/fakes/fakeadb" >/dev/null
# In a network namespace of their own, as the other tests (tests/support/isolated.sh).
tests/support/isolated.sh ctest --test-dir build/windows-tests --output-on-failure --timeout 900 -L windows
