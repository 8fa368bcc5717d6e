#!/usr/bin/env python3
"""Completes an installed Windows build of Pelmora with what it needs at run time, and nothing more.

    deploy.py --prefix TOOLCHAIN_PREFIX --qml-sources APP_FOLDER DIST_FOLDER

- the QML modules the program's QML imports, found by Qt's qmlimportscanner, with the modules those
  import in turn: each module's qmldir and plug-in (Qt's own QML files are compiled into the libraries);
- the Qt plug-ins loaded by name: the Windows platform plug-in and the SVG image format;
- every library these and the programs import (read from their PE import tables), from the tool chain's
  prefix and MinGW's run time; Windows' own libraries are left to Windows;
- qt.conf, so that Qt finds its plug-ins and QML modules beside the program and leaves the title bar's
  colour to the program;
- the licences of what is shipped;
and strips every binary it copies or finds there.
"""

import argparse
import json
import pathlib
import re
import shutil
import subprocess
import sys

TRIPLE = "x86_64-w64-mingw32"
QMLIMPORTSCANNER = "/usr/lib/qt6/libexec/qmlimportscanner"
PLUGINS = ["platforms/qwindows.dll", "imageformats/qsvg.dll"]
# MinGW's run time: the C++ library, GCC's support library and the POSIX threads of "-posix".
MINGW_DIRS = [
    pathlib.Path(f"/usr/lib/gcc/{TRIPLE}/12-posix"),
    pathlib.Path(f"/usr/{TRIPLE}/lib"),
]


def imports_of(binary):
    out = subprocess.run([f"{TRIPLE}-objdump", "-p", str(binary)], check=True, capture_output=True,
                         text=True).stdout
    return re.findall(r"^\s*DLL Name: (\S+)", out, re.MULTILINE)


def find_library(name, search):
    for folder in search:
        for candidate in (folder / name, folder / name.lower()):
            if candidate.is_file():
                return candidate
    return None


def qml_modules(prefix, sources):
    qml_root = prefix / "qml"
    result = subprocess.run([QMLIMPORTSCANNER, "-rootPath", str(sources), "-importPath", str(qml_root)],
                            check=True, capture_output=True, text=True)
    modules = []
    for entry in json.loads(result.stdout):
        path = entry.get("path")
        if entry.get("type") != "module" or not path:
            continue
        path = pathlib.Path(path)
        # The program's own modules are compiled into app.dll and described in data\.
        if qml_root not in path.parents:
            continue
        modules.append((entry["name"], path, entry.get("plugin")))
    return modules


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--prefix", required=True, type=pathlib.Path)
    parser.add_argument("--qml-sources", required=True, type=pathlib.Path)
    parser.add_argument("dist", type=pathlib.Path)
    args = parser.parse_args()
    prefix, dist = args.prefix.resolve(), args.dist.resolve()

    roots = [p for p in dist.rglob("*") if p.suffix.lower() in (".exe", ".dll")]

    for plugin in PLUGINS:
        target = dist / plugin
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copy2(prefix / "plugins" / plugin, target)
        roots.append(target)

    for name, path, plugin in qml_modules(prefix, args.qml_sources):
        target = dist / "qml" / path.relative_to(prefix / "qml")
        target.mkdir(parents=True, exist_ok=True)
        qmldir = path / "qmldir"
        shutil.copy2(qmldir, target / "qmldir")
        text = qmldir.read_text(encoding="utf-8")
        if plugin:
            dll = path / f"{plugin}.dll"
            if dll.is_file():
                shutil.copy2(dll, target / dll.name)
                roots.append(target / dll.name)
        # A module whose QML files are not compiled into a library needs them beside its qmldir.
        if not re.search(r"^prefer\s", text, re.MULTILINE):
            for file in path.iterdir():
                if file.suffix in (".qml", ".js", ".mjs"):
                    shutil.copy2(file, target / file.name)
        print(f"qml module {name}")

    # Every library the programs, the application library and the plug-ins import, transitively, goes
    # beside the programs; what is found in neither place is Windows' own.
    search = [prefix / "bin", prefix / "lib"] + MINGW_DIRS
    shipped = {}
    pending = list(roots)
    while pending:
        binary = pending.pop()
        for name in imports_of(binary):
            key = name.lower()
            if key in shipped:
                continue
            source = find_library(name, search)
            if source is None:
                shipped[key] = None
                continue
            target = dist / name
            shutil.copy2(source, target)
            shipped[key] = target
            pending.append(target)
    for key, target in sorted(shipped.items()):
        if target is not None:
            print(f"library {target.name}")

    # darkmode=0: the title bar's colour is the program's to set (host/titlebarthemefilter.h), Qt's own
    # dark-frame handling would write it back to light.
    (dist / "qt.conf").write_text("[Paths]\nPrefix = .\nPlugins = .\nQmlImports = qml\n\n"
                                  "[Platforms]\nWindowsArguments = darkmode=0\n", encoding="utf-8")

    licences = dist / "licences"
    licences.mkdir(exist_ok=True)
    # Gathered by toolchain.sh from the sources it built, and from MinGW's packages.
    for path in prefix.glob("share/pelmora-licences/*"):
        shutil.copy2(path, licences / path.name)

    for binary in [p for p in dist.rglob("*") if p.suffix.lower() in (".exe", ".dll")]:
        # adb's own files are shipped as they come.
        if binary.parent.name == "adb":
            continue
        subprocess.run([f"{TRIPLE}-strip", "--strip-unneeded", str(binary)], check=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
