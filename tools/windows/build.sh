#!/usr/bin/env bash
# Builds Pelmora for Windows with the tool chain of tools/windows/toolchain.sh and packages it:
#   dist/Pelmora-<version>-windows-x64/        the program folder, as Windows users get it
#   dist/Pelmora-<version>-windows-x64.zip     that folder zipped
#   dist/Pelmora-<version>-windows-x64-setup.exe   a per-user installer (NSIS)
# and, for the tests under Wine, build/windows/tests/fakes/fakeadb.exe (the fake adb server for Windows).
#
# adb for Windows (adb.exe, AdbWinApi.dll, AdbWinUsbApi.dll) cannot be downloaded here: name a folder
# holding them in PELMORA_WINDOWS_ADB and they are shipped in adb\; without one the package has no adb
# and the program shows its "ADB not found" advice.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
cd "$top"
here=$top/tools/windows
say() { printf '== %s\n' "$*"; }

. tools/lib/packages.sh
pelmora_ensure_packages tools/packages/core.txt tools/packages/l10n.txt tools/packages/windows-build.txt \
    tools/packages/windows.txt

if ! prefix=$(bash "$here/toolchain.sh" --prefix); then
    echo "The Windows tool chain is not built on this machine: run tools/windows/toolchain.sh first." >&2
    exit 1
fi
say "tool chain: $prefix"
. tools/lib/build.sh
export PELMORA_WINDOWS_PREFIX=$prefix

# The catalogue generator runs here while building: a native build of that one tool.
say "building the catalogue generator for this machine"
cmake -S . -B build/windows-host-tools -G Ninja -DCMAKE_BUILD_TYPE=Release -DPELMORA_BUILD_TESTS=OFF >/dev/null
cmake --build build/windows-host-tools --target pelmora_l10n_gen

say "building Pelmora for Windows"
# ICU and qrcodegen are found in the prefix, as Debian's packages are found on Linux.
export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig PKG_CONFIG_SYSROOT_DIR=
"$prefix/bin/qt-cmake" -S . -B build/windows -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DPELMORA_BUILD_TESTS=OFF -DPELMORA_BUILD_FAKE_ADB=ON -DPELMORA_WERROR=ON \
    -DPELMORA_HOST_L10N_GEN="$top/build/windows-host-tools/app/l10n/pelmora_l10n_gen" \
    -DCMAKE_PREFIX_PATH="$prefix" -DICU_ROOT="$prefix" >/dev/null
cmake --build build/windows

# The project's version as CMake wrote it: the text (1.0.6+7), then the four numbers.
{ read -r version; read -r version_numbers; } <build/windows/pelmora-version.txt
name=Pelmora-$version-windows-x64
dist=$top/dist/$name
say "laying out $dist"
rm -rf "$dist" "$top/dist/$name.zip" "$top/dist/$name-setup.exe"
cmake --install build/windows --prefix "$dist" >/dev/null
python3 "$here/deploy.py" --prefix "$prefix" --qml-sources "$top/app" "$dist"

if [ -n "${PELMORA_WINDOWS_ADB:-}" ]; then
    say "adb from $PELMORA_WINDOWS_ADB"
    mkdir -p "$dist/adb"
    for file in adb.exe AdbWinApi.dll AdbWinUsbApi.dll; do
        cp "$PELMORA_WINDOWS_ADB/$file" "$dist/adb/"
    done
else
    say "no PELMORA_WINDOWS_ADB: the package has no adb (README, \"Windows\", says where it goes)"
fi

say "zipping"
(cd "$top/dist" && rm -f "$name.zip" && zip -qr -9 "$name.zip" "$name")
say "$(du -h "$top/dist/$name.zip" | cut -f1) dist/$name.zip"

say "making the installer"
# What the installer installs (files.nsh) and the list it leaves in the program folder (files.txt: files,
# then folders deepest first, ending in a backslash), from which an upgrade or the uninstaller removes
# exactly what was installed.
python3 - "$dist" <<'EOF_LIST'
import pathlib, sys
root = pathlib.Path(sys.argv[1])
files = sorted(p.relative_to(root) for p in root.rglob("*") if p.is_file())
win = lambda p: str(p).replace("/", "\\")
install, folders = [], set()
for folder in sorted({f.parent for f in files}):
    install.append(f'SetOutPath "$INSTDIR\\{win(folder)}"' if str(folder) != "." else 'SetOutPath "$INSTDIR"')
    install += [f'File "{root / f}"' for f in files if f.parent == folder]
    folders.update(folder.parents)
    folders.add(folder)
listed = [win(f) for f in files]
listed += [win(d) + "\\" for d in sorted(folders, key=lambda d: (-len(d.parts), str(d))) if str(d) != "."]
# The installer reads the list byte by byte: plain ASCII names, as all of ours are.
text = "".join(line + "\r\n" for line in listed)
text.encode("ascii")
(root.parent / (root.name + ".files.nsh")).write_text("\n".join(install) + "\n", encoding="utf-8")
(root.parent / (root.name + ".files.txt")).write_bytes(text.encode("ascii"))
EOF_LIST
size_kb=$(du -sk "$dist" | cut -f1)
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DVERSION_NUMBERS="$version_numbers" -DSOURCE="$dist" -DICON="$top/host/resources/pelmora.ico" \
    -DSIZE_KB="$size_kb" -DOUTFILE="$top/dist/$name-setup.exe" "$here/installer.nsi"
say "$(du -h "$top/dist/$name-setup.exe" | cut -f1) dist/$name-setup.exe"
