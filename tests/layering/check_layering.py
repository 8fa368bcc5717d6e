#!/usr/bin/env python3
"""Holds every #include and QML import of every module against the table of allowed edges.

    check_layering.py ROOT TABLE [MODULE_FOLDER...]   the check; the folders are those the build made
    check_layering.py --self-test                     the check against small trees with known faults

A module is a folder of the table. An include "x/y.h" names module x (the last part of its folder); a
bare include "y.h" that is not the module's own names the module that holds y.h; "import Pelmora.X"
names the module whose CMakeLists.txt declares that QML URI. Every such use of another module must be
an edge of the table, and every edge of the table must point to a module on an earlier line.
"""
import re
import sys
import tempfile
from pathlib import Path

SOURCE_SUFFIXES = {".h", ".cpp", ".in", ".inc", ".qml"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
QML_IMPORT = re.compile(r"^\s*import\s+(Pelmora(?:\.\w+)*)\s*$", re.M)
QML_URI = re.compile(r"\b(?:QML_)?URI\s+(Pelmora(?:\.\w+)*)")


def read_table(path):
    """The modules in table order and their allowed edges; the table's own faults."""
    order, allowed, faults = [], {}, []
    for number, line in enumerate(Path(path).read_text().splitlines(), 1):
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        module, _, rest = line.partition(":")
        module = module.strip()
        edges = rest.split()
        for edge in edges:
            if edge not in allowed:
                faults.append(f"{path}:{number}: {module} may use {edge}, which does not stand above it")
        if module in allowed:
            faults.append(f"{path}:{number}: {module} is listed twice")
        order.append(module)
        allowed[module] = set(edges)
    return order, allowed, faults


def module_files(root, module, modules):
    """The module's own sources: its folder and subfolders, less the folders of other modules."""
    folder = root / module
    nested = [root / m for m in modules if m != module and (root / m).is_relative_to(folder)]
    for path in sorted(folder.rglob("*")):
        if path.suffix in SOURCE_SUFFIXES and path.is_file():
            if not any(path.is_relative_to(n) for n in nested):
                yield path


def uses(root, module, modules, by_name, by_uri, header_owner):
    """(file, line, used module) for each include or import of another module."""
    folder = root / module
    nested = [m for m in modules if m != module and (root / m).is_relative_to(folder)]
    for path in module_files(root, module, modules):
        text = path.read_text(errors="replace")
        found = []
        if path.suffix == ".qml":
            for match in QML_IMPORT.finditer(text):
                found.append((match, by_uri.get(match.group(1))))
        else:
            for match in INCLUDE.finditer(text):
                name = match.group(1)
                beside = (path.parent / name).resolve()
                if beside.exists() and not any(beside.is_relative_to((root / n).resolve()) for n in nested):
                    continue
                first, _, rest = name.partition("/")
                used = by_name.get(first) if rest else header_owner.get(name)
                found.append((match, used))
        for match, used in found:
            if used and used != module:
                line = text.count("\n", 0, match.start()) + 1
                yield path.relative_to(root), line, used


def check(root, table, built_modules):
    root = Path(root)
    order, allowed, faults = read_table(table)
    for module in built_modules:
        if module not in allowed:
            faults.append(f"module {module} is not in {table}: give it its place in the layers")
    for module in order:
        if not (root / module).is_dir():
            faults.append(f"{table}: {module} is not a folder")
    modules = [m for m in order if (root / m).is_dir()]
    by_name = {Path(m).name: m for m in modules}
    by_uri, header_owner = {}, {}
    for module in modules:
        cmake = root / module / "CMakeLists.txt"
        if cmake.exists():
            for uri in QML_URI.findall(cmake.read_text()):
                by_uri[uri] = module
        for path in (root / module).iterdir():
            if path.suffix == ".h":
                header_owner.setdefault(path.name, module)
    for module in modules:
        for path, line, used in uses(root, module, modules, by_name, by_uri, header_owner):
            if used not in allowed[module]:
                faults.append(f"{path}:{line}: {module} uses {used}, which is not among the modules "
                              f"it may use ({table})")
    return faults


def self_test():
    """The check finds a module that includes or imports one above it, and passes the sound tree."""
    def tree(files):
        root = Path(tempfile.mkdtemp())
        for name, text in files.items():
            (root / name).parent.mkdir(parents=True, exist_ok=True)
            (root / name).write_text(text)
        return root

    table = "app/low:\napp/high: app/low\n"
    sound = {
        "layers.txt": table,
        "app/low/low.h": "#pragma once\n",
        "app/low/CMakeLists.txt": "pelmora_add_module(x QML_URI Pelmora.Low)\n",
        "app/high/high.cpp": '#include "high.h"\n#include "low/low.h"\n',
        "app/high/high.h": "#pragma once\n",
        "app/high/High.qml": "import QtQuick\nimport Pelmora.Low\n",
    }
    cases = {
        "sound": ({}, 0),
        "include up": ({"app/low/low.cpp": '#include "high/high.h"\n'}, 1),
        "bare include up": ({"app/low/low.cpp": '#include "high.h"\n'}, 1),
        "import up": ({"app/low/CMakeLists.txt": "", "app/high/CMakeLists.txt": "URI Pelmora.High\n",
                       "app/low/Low.qml": "import Pelmora.High\n"}, 1),
        "edge up in the table": ({"layers.txt": "app/low: app/high\napp/high: app/low\n"}, 1),
        "module missing from the table": ({}, 1),
    }
    failed = 0
    for name, (changes, expected) in cases.items():
        root = tree({**sound, **changes})
        built = ["app/low", "app/high"] + (["app/new"] if name == "module missing from the table" else [])
        faults = check(root, root / "layers.txt", built)
        if len(faults) != expected:
            failed += 1
            print(f"self-test {name}: expected {expected} fault(s), got {faults}")
    print("self-test", "failed" if failed else "passed")
    return 1 if failed else 0


def main(argv):
    if argv[1:] == ["--self-test"]:
        return self_test()
    if len(argv) < 3:
        print(__doc__)
        return 2
    faults = check(argv[1], argv[2], argv[3:])
    for fault in faults:
        print(fault)
    print(f"{len(faults)} fault(s)")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
