"""What the tests of Pelmora for Windows under Wine share: checks with a closing count, run trees with the
fake adb server as adb\\adb.exe, Windows paths, and the Wine processes of a program."""

import os
import pathlib
import re
import shutil
import signal
import time

WINE = os.environ.get("WINE", "wine64")


class Checks:
    def __init__(self):
        self.passed = 0
        self.failed = 0

    def __call__(self, what, ok, detail=""):
        print(f"{'ok  ' if ok else 'FAIL'} {what}" + (f"\n     {detail}" if detail and not ok else ""),
              flush=True)
        if ok:
            self.passed += 1
        else:
            self.failed += 1
        return ok

    def summary(self):
        print(f"{self.passed} passed, {self.failed} failed")
        return 1 if self.failed else 0


def copy(source, target):
    target.parent.mkdir(parents=True, exist_ok=True)
    shutil.copy2(source, target)


def windows_path(path):
    # Wine's drive Z: is the Unix root.
    return "Z:" + str(pathlib.Path(path).resolve()).replace("/", "\\")


def windows_run_tree(tree, program, fake_exe):
    """A copy of the program folder with the fake adb server in adb\\, and the libraries it needs beside
    it (Windows looks for them beside the program that imports them)."""
    if tree.exists():
        shutil.rmtree(tree)
    shutil.copytree(program, tree, symlinks=False, ignore=shutil.ignore_patterns("adb"))
    stand_in_adb(tree / "adb", program, fake_exe)
    return tree


def stand_in_adb(folder, program, fake_exe):
    """The fake adb server as `folder`\\adb.exe, with the libraries it needs, and an AdbWinApi.dll beside
    it: on Windows Pelmora takes an adb.exe only with that library, as Platform-Tools ship it."""
    folder.mkdir(parents=True, exist_ok=True)
    shutil.copy2(fake_exe, folder / "adb.exe")
    for library in pathlib.Path(program).glob("*.dll"):
        shutil.copy2(library, folder / library.name)
    (folder / "AdbWinApi.dll").write_bytes(b"")
    return folder / "adb.exe"


def environment(scenario, windows, language="en"):
    env = dict(os.environ)
    for name in ("LC_ALL", "LC_MESSAGES"):
        env.pop(name, None)
    env["LANGUAGE"] = language
    env["LANG"] = f"{language}_US.UTF-8" if language == "en" else f"{language}.UTF-8"
    env["PELMORA_FAKE_ADB_SCENARIO"] = windows_path(scenario) if windows else str(scenario)
    return env


def wait_for(condition, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(0.1)
    return condition()


def processes(name):
    """Unix process ids of the Wine processes running the program `name` (adb.exe, Pelmora.exe)."""
    found = []
    for entry in pathlib.Path("/proc").iterdir():
        if not entry.name.isdigit():
            continue
        try:
            argv0 = (entry / "cmdline").read_bytes().split(b"\0")[0].decode(errors="replace")
        except OSError:
            continue
        if re.split(r"[\\/]", argv0)[-1].lower() == name.lower():
            found.append(int(entry.name))
    return found


def interrupt(pid, name):
    """SIGINT to the Wine process of `name`, which Wine delivers as the console's Ctrl+C event."""
    for target in processes(name) or [pid]:
        try:
            os.kill(target, signal.SIGINT)
        except ProcessLookupError:
            pass
