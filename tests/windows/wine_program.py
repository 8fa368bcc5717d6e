#!/usr/bin/env python3
"""Pelmora.exe under Wine on an X server of its own, with the fake adb server for Windows as adb\\adb.exe,
driven as a user drives it: with the mouse (clicks and the wheel), reading the screen (OCR).

- one visible top-level window titled "Pelmora", at (10, 10) with the 960 x 640 outer size, as Windows
  reports them (wininfo.exe), with the program's icon (group 101) as its big and small icon;
- the page drawn (not blank) with the devices listed, the one ready device ticked ("1 device selected");
  Enable switches it (the fake's request log has tcpip:5555) and its address appears;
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

    # Each reading misses words that another finds: the grey one, text on tinted buttons; the black and
    # white ones, letters that blur together; the sparse one (tesseract's page mode 11) finds words that
    # stand alone, such as a button's label, which the page mode takes for noise.
    READINGS = (("grey", 2, [], "3"), ("sparse", 2, ["-threshold", "60%"], "11"),
                ("mono", 3, ["-threshold", "60%"], "3"))

    def readings(self, picture):
        """The words tesseract reads, as lists of (text, centre x, centre y) on the picture's own scale, one
        list per reading."""
        found = []
        for name, scale, cut, mode in self.READINGS:
            big = picture.with_suffix(f".{name}.png")
            subprocess.run(["convert", str(picture), "-resize", f"{scale * 100}%", "-colorspace", "Gray", *cut,
                            str(big)], check=True)
            tsv = subprocess.run(["tesseract", str(big), "stdout", "--psm", mode, "tsv"], capture_output=True,
                                 text=True).stdout
            words = []
            for row in tsv.splitlines()[1:]:
                cells = row.split("\t")
                if len(cells) == 12 and cells[11].strip():
                    left, top, width, height = map(int, cells[6:10])
                    words.append((cells[11].strip(), (left + width / 2) / scale, (top + height / 2) / scale))
            found.append(words)
        return found

    def find(self, phrase, seconds=30):
        """Where the phrase stands on the screen (its first word's centre), once it does."""
        wanted = phrase.lower().split()
        deadline = time.monotonic() + seconds
        while True:
            for words in self.readings(self.grab()):
                texts = [w[0].lower() for w in words]
                for i in range(len(texts) - len(wanted) + 1):
                    if all(wanted[j] in texts[i + j] for j in range(len(wanted))):
                        return words[i][1], words[i][2]
            if time.monotonic() > deadline:
                return None
            time.sleep(1)

    def window_icons(self, title):
        """{side: ARGB pixels} of the icons the window named `title` gives the X server."""
        out = subprocess.run(["xprop", "-display", self.display, "-notype", "-name", title, "32c", "_NET_WM_ICON"],
                             capture_output=True, text=True).stdout
        values = [int(v) for v in out.partition("=")[2].replace(",", " ").split()]
        icons = {}
        while len(values) >= 2:
            width, height = values[:2]
            icons[width] = values[2:2 + width * height]
            values = values[2 + width * height:]
        return icons

    def click(self, point):
        subprocess.run(["xdotool", "mousemove", str(int(point[0])), str(int(point[1])), "click", "1"],
                       env=self.env(), check=True)
        # The pointer parked in a corner, so that nothing stays hovered.
        subprocess.run(["xdotool", "mousemove", "0", "899"], env=self.env(), check=True)

    def wheel(self, point, button, notches):
        """Turns the mouse wheel over `point`: button 4 scrolls up, 5 down."""
        subprocess.run(["xdotool", "mousemove", str(int(point[0])), str(int(point[1])), "click", "--repeat",
                        str(notches), "--delay", "80", button], env=self.env(), check=True)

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
    # draws through OpenGL instead, Mesa's on the X server, and on the GUI thread: with Qt Quick's render
    # thread on Wine's OpenGL the process never ends after main() has returned (the window closes, the
    # exit code never comes). On Windows the defaults stay: Direct3D 11 on the render thread.
    env = dict(winetest.environment(scenario, windows=True), DISPLAY=screen.display, QSG_RHI_BACKEND="opengl",
               QSG_RENDER_LOOP="basic")

    # The prefix's server and desktop start here, on this X server, holding none of the pipes below.
    subprocess.run([winetest.WINE, "cmd", "/c", "exit"], env=env, stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)

    def start(name):
        err = open(work / f"{name}.log", "wb")
        return subprocess.Popen([winetest.WINE, str(exe)], env=env, stdout=err, stderr=err)

    def window():
        out = subprocess.run([winetest.WINE, str(wininfo), "show", "Pelmora"], env=env, capture_output=True,
                             text=True).stdout
        return dict(re.findall(r"(\w+)=(-?\d+)", out))

    def program_icon(side):
        out = subprocess.run([winetest.WINE, str(wininfo), "icon", winetest.windows_path(exe), str(side)], env=env,
                             capture_output=True, text=True).stdout
        return [int(value) for value in out.split()]

    try:
        pelmora = start("first")
        shown = {}
        winetest.wait_for(lambda: shown.update(window()) or shown.get("windows") == "1", 90)
        check("one visible top-level window titled Pelmora", shown.get("windows") == "1", f"{shown}")
        check("at (10, 10)", (shown.get("left"), shown.get("top")) == ("10", "10"), f"{shown}")
        check("960 x 640 outer size", (shown.get("width"), shown.get("height")) == ("960", "640"), f"{shown}")
        # Wine hands a window's big and small icons to X (_NET_WM_ICON); it does not answer WM_GETICON from
        # another process.
        icons = screen.window_icons("Pelmora")
        check("the program's icon, big and small", sorted(icons) == [16, 32] and
              all(pixels == program_icon(side) for side, pixels in icons.items()), f"sizes {sorted(icons)}")

        listed = screen.find("R58N12ABCDE", 60)
        picture = screen.grab("devices.png")
        check("the page is drawn", not_blank(picture))
        check("the devices are listed", listed is not None and screen.find("ZY22FQ9K8L", 5) is not None)
        if keep:
            shutil.copy2(picture, keep)

        # A single ready device is ticked from the start ("Select all" appears only from two).
        check("the ready device ticked", screen.find("1 device selected", 10) is not None)
        enable = screen.find("Enable wireless", 10)
        if check("Enable shown", enable is not None):
            screen.click(enable)
        check("the ready device switched (tcpip:5555)",
              winetest.wait_for(lambda: log.exists() and "tcpip:5555" in log.read_text().splitlines(), 30))
        check("its address shown", screen.find("192.168.1.37:5555", 30) is not None)

        language = screen.find("Language", 10)
        if check("Language button shown", language is not None):
            screen.click(language)
            # The menu opens scrolled to the language in force; the mouse wheel over the menu scrolls up,
            # then down, until Deutsch is in view. (Wine's windows get no keyboard focus from X without a
            # window manager: the mouse it is.)
            german = screen.find("Deutsch", 10)
            # Up to the top in long turns, then down a notch at a time: five notches pass a screenful.
            for wheel, notches in [("4", 10)] * 3 + [("5", 1)] * 40:
                if german is not None:
                    break
                screen.wheel((language[0], language[1] + 200), wheel, notches)
                # The list glides on after the wheel stops: its words are read once it stands still.
                time.sleep(1.5)
                german = screen.find("Deutsch", 2)
            if check("Deutsch in the language menu", german is not None):
                screen.click(german)
        check("the choice saved under %APPDATA%\\com.quenby\\Pelmora",
              winetest.wait_for(lambda: preferences.exists() and '"de"' in preferences.read_text(), 15),
              preferences.read_text() if preferences.exists() else "no preferences file")

        # By the program: the title is now the German one.
        subprocess.run([winetest.WINE, str(wininfo), "closeprogram", "Pelmora.exe"], env=env, capture_output=True)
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
