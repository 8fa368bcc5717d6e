#!/usr/bin/env python3
"""Pelmora.exe under Wine on an X server of its own, with the fake adb server for Windows as adb\\adb.exe,
driven as a user drives it: with the mouse and the keyboard, reading the screen (OCR).

- one visible top-level window titled "Pelmora", at (10, 10) with the 960 x 640 outer size, with the
  program's icon (group 101) as its big and small icon, as Windows reports them (wininfo.exe);
- the page drawn (not blank) with the devices listed; "Select all", then Enable switches the ready device
  (the fake's request log has tcpip:5555) and its address appears;
- a language chosen in the menu is saved in the preferences file under %APPDATA%\\com.quenby\\Pelmora and
  is in force after a restart;
- WM_CLOSE (the close button) ends the program with exit code 0 and no adb.exe left; killing Pelmora.exe
  outright ends its adb server too (the job object).

    wine_program.py <work folder> <program folder> <fakeadb.exe> <wininfo.exe> [<screenshot to keep>]

Run by run_wine_test.sh --display, which prepares a Wine prefix that draws on X.
"""

import json
import os
import pathlib
import re
import shutil
import signal
import subprocess
import sys
import time

sys.path.insert(0, str(pathlib.Path(__file__).parent))
import winetest  # noqa: E402

ADDRESSES = ("30: wlan0    inet 192.168.1.37/24 brd 192.168.1.255 scope global wlan0\\       "
             "valid_lft forever preferred_lft forever\n")


class Screen:
    """An Xvfb of its own, its pictures and their words."""

    def __init__(self, work):
        self.work = work
        read, write = os.pipe()
        self.server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x900x24",
                                        "+extension", "GLX", "-nolisten", "tcp"], pass_fds=[write],
                                       stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as display:
            self.display = ":" + display.readline().strip()
        self.shots = 0

    def env(self):
        return dict(os.environ, DISPLAY=self.display)

    def grab(self, name=None):
        self.shots += 1
        path = self.work / (name or f"screen-{self.shots}.png")
        subprocess.run(["import", "-display", self.display, "-window", "root", str(path)], check=True)
        return path

    def words(self, picture):
        """(text, centre x, centre y) of every word tesseract reads, on the picture's own scale."""
        big = picture.with_suffix(".ocr.png")
        subprocess.run(["convert", str(picture), "-resize", "200%", "-colorspace", "Gray", str(big)], check=True)
        tsv = subprocess.run(["tesseract", str(big), "stdout", "tsv"], capture_output=True, text=True).stdout
        found = []
        for row in tsv.splitlines()[1:]:
            cells = row.split("\t")
            if len(cells) == 12 and cells[11].strip():
                left, top, width, height = map(int, cells[6:10])
                found.append((cells[11].strip(), (left + width / 2) / 2, (top + height / 2) / 2))
        return found

    def find(self, phrase, seconds=30):
        """Where the phrase stands on the screen (its first word's centre), once it does."""
        wanted = phrase.lower().split()
        deadline = time.monotonic() + seconds
        while True:
            words = self.words(self.grab())
            texts = [w[0].lower() for w in words]
            for i in range(len(texts) - len(wanted) + 1):
                if all(wanted[j] in texts[i + j] for j in range(len(wanted))):
                    return words[i][1], words[i][2]
            if time.monotonic() > deadline:
                return None
            time.sleep(1)

    def click(self, point):
        subprocess.run(["xdotool", "mousemove", str(int(point[0])), str(int(point[1])), "click", "1"],
                       env=self.env(), check=True)
        # The pointer parked in a corner, so that nothing stays hovered.
        subprocess.run(["xdotool", "mousemove", "0", "899"], env=self.env(), check=True)

    def keys(self, *names):
        subprocess.run(["xdotool", "key", "--delay", "80", *names], env=self.env(), check=True)

    def close(self):
        self.server.terminate()
        self.server.wait()


def not_blank(picture):
    colours = subprocess.run(["identify", "-format", "%k", str(picture)], capture_output=True, text=True).stdout
    return int(colours or 0) > 50


def main():
    work, program, fake_exe, wininfo = map(pathlib.Path, sys.argv[1:5])
    keep = pathlib.Path(sys.argv[5]) if len(sys.argv) > 5 else None
    work.mkdir(parents=True, exist_ok=True)
    check = winetest.Checks()
    tree = winetest.windows_run_tree(work / "run", program, fake_exe)
    exe = tree / "Pelmora.exe"
    screen = Screen(work)

    log = work / "requests.txt"
    log.unlink(missing_ok=True)
    scenario = work / "scenario.json"
    scenario.write_text(json.dumps({"requestLog": winetest.windows_path(log), "devices": [
        {"serial": "R58N12ABCDE", "model": "Pixel_8", "busAddress": "usb:1-1", "transportId": 1,
         "addresses": ADDRESSES},
        {"serial": "ZY22FQ9K8L", "model": "moto_g", "busAddress": "usb:1-2", "transportId": 2,
         "state": "UNAUTHORIZED"}]}))
    user = subprocess.run(["id", "-un"], capture_output=True, text=True).stdout.strip()
    preferences = (pathlib.Path(os.environ["WINEPREFIX"]) / "drive_c/users" / user /
                   "AppData/Roaming/com.quenby/Pelmora/preferences.json")
    shutil.rmtree(preferences.parent, ignore_errors=True)

    # Wine's Direct3D cannot compile Qt Quick's shaders (its HLSL compiler rejects them): the scene graph
    # draws through OpenGL instead, Mesa's on the X server. On Windows the default Direct3D 11 stays.
    env = dict(winetest.environment(scenario, windows=True), DISPLAY=screen.display, QT_FORCE_STDERR_LOGGING="1",
               QSG_RHI_BACKEND="opengl")

    # The prefix's server and desktop start here, on this X server, holding none of the pipes below.
    subprocess.run([winetest.WINE, "cmd", "/c", "exit"], env=env, stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)

    def start(name):
        err = open(work / f"{name}.log", "wb")
        return subprocess.Popen([winetest.WINE, str(exe)], env=env, stdout=err, stderr=err)

    def window():
        out = subprocess.run([winetest.WINE, str(wininfo), "show", "Pelmora", winetest.windows_path(exe)],
                             env=env, capture_output=True, text=True).stdout
        return dict(re.findall(r"(\w+)=(-?\d+)", out))

    try:
        pelmora = start("first")
        shown = {}
        winetest.wait_for(lambda: shown.update(window()) or shown.get("windows") == "1", 90)
        check("one visible top-level window titled Pelmora", shown.get("windows") == "1", f"{shown}")
        check("at (10, 10)", (shown.get("left"), shown.get("top")) == ("10", "10"), f"{shown}")
        check("960 x 640 outer size", (shown.get("width"), shown.get("height")) == ("960", "640"), f"{shown}")
        check("the program's icon, big and small", (shown.get("bigicon"), shown.get("smallicon")) == ("1", "1"),
              f"{shown}")

        listed = screen.find("R58N12ABCDE", 60)
        picture = screen.grab("devices.png")
        check("the page is drawn", not_blank(picture))
        check("the devices are listed", listed is not None and screen.find("ZY22FQ9K8L", 5) is not None)
        if keep:
            shutil.copy2(picture, keep)

        select_all = screen.find("Select all", 10)
        if check("Select all shown", select_all is not None):
            screen.click(select_all)
        enable = screen.find("Enable wireless", 10)
        if check("Enable shown", enable is not None):
            screen.click(enable)
        check("the ready device switched (tcpip:5555)",
              winetest.wait_for(lambda: log.exists() and "tcpip:5555" in log.read_text().splitlines(), 30))
        check("its address shown", screen.find("192.168.1.37:5555", 30) is not None)

        language = screen.find("Language", 10)
        if check("Language button shown", language is not None):
            screen.click(language)
            german = screen.find("Deutsch", 10)
            if german is None:
                # Further down the menu: the keyboard walks there.
                screen.keys(*["Down"] * 15)
                german = screen.find("Deutsch", 10)
            if check("Deutsch in the language menu", german is not None):
                screen.click(german)
        check("the choice saved under %APPDATA%\\com.quenby\\Pelmora",
              winetest.wait_for(lambda: preferences.exists() and '"de"' in preferences.read_text(), 15),
              preferences.read_text() if preferences.exists() else "no preferences file")

        subprocess.run([winetest.WINE, str(wininfo), "close", "Pelmora"], env=env, capture_output=True)
        try:
            code = pelmora.wait(30)
        except subprocess.TimeoutExpired:
            code = None
        check("WM_CLOSE: exit code 0", code == 0, f"exit code {code}")
        check("WM_CLOSE: no adb.exe left", winetest.wait_for(lambda: not winetest.processes("adb.exe"), 5))

        pelmora = start("second")
        check("after a restart the saved language is in force", screen.find("Sprache", 90) is not None)
        check("an adb server runs", winetest.wait_for(lambda: bool(winetest.processes("adb.exe")), 30))
        for pid in winetest.processes("Pelmora.exe"):
            os.kill(pid, signal.SIGKILL)
        pelmora.wait(30)
        check("killed outright: its adb server ends with it",
              winetest.wait_for(lambda: not winetest.processes("adb.exe"), 10), f"{winetest.processes('adb.exe')}")
    finally:
        for pid in winetest.processes("Pelmora.exe") + winetest.processes("adb.exe"):
            os.kill(pid, signal.SIGKILL)
        screen.close()
    return check.summary()


if __name__ == "__main__":
    sys.exit(main())
