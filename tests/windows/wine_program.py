#!/usr/bin/env python3
"""Pelmora.exe under Wine on an X server of its own, with the fake adb server for Windows as adb\\adb.exe,
driven as a user drives it: with the mouse (clicks and the wheel), reading the screen (OCR).

- one visible top-level window titled "Pelmora", at (10, 10) with the 960 x 640 outer size, as Windows
  reports them (wininfo.exe), with the program's icon (group 101) as its big and small icon;
- the page drawn (not blank) with the devices listed, the one ready device ticked ("1 device selected");
  Enable switches it (the fake's request log has tcpip:5555) and its address appears;
- a language chosen in the menu is saved in the preferences file under %APPDATA%\\com.quenby\\Pelmora and
  is in force after a restart;
- the title bar's close (X11's WM_DELETE_WINDOW, which Wine turns into the window's close) ends the
  program with exit code 0 within seconds and no adb.exe left; killing Pelmora.exe outright ends its adb
  server too (the job object);
- without adb the page says "ADB not found", and the title bar's close ends the program the same way;
- without data\\app.dll a message box says so, and the program ends with exit code 1 once it is closed.

    wine_program.py <work folder> <program folder> <fakeadb.exe> <wininfo.exe> [<screenshot to keep>]

Run by run_wine_test.sh --display, which prepares a Wine prefix that draws on X.
"""

import ctypes
import ctypes.util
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

    def close_window_of(self, pid):
        """Closes the X windows of the process `pid` as a window manager does when the title bar's close is
        pressed: WM_DELETE_WINDOW, which Wine turns into the window's close. False when it has none."""
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)], env=self.env(),
                               capture_output=True, text=True).stdout.split()
        if not found:
            return False
        x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XInternAtom.restype = ctypes.c_ulong
        x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
        x11.XFlush.argtypes = x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

        class ClientMessage(ctypes.Structure):
            _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                        ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                        ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

        class Event(ctypes.Union):
            _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]

        display = x11.XOpenDisplay(self.display.encode())
        protocols = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
        delete = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
        for window in found:
            event = Event()
            event.xclient.type = 33  # ClientMessage
            event.xclient.window = int(window)
            event.xclient.message_type = protocols
            event.xclient.format = 32
            event.xclient.data[0] = delete
            x11.XSendEvent(display, int(window), 0, 0, ctypes.byref(event))
        x11.XFlush(display)
        x11.XCloseDisplay(display)
        return True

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
    # draws through OpenGL instead, Mesa's on the X server, and here on the GUI thread, which keeps the
    # clicks and readings in step with the frames. On Windows the defaults stay: Direct3D 11 on the render
    # thread.
    env = dict(winetest.environment(scenario, windows=True), DISPLAY=screen.display, QSG_RHI_BACKEND="opengl",
               QSG_RENDER_LOOP="basic")

    # The prefix's server and desktop start here, on this X server, holding none of the pipes below: the
    # first program that asks for windows starts the desktop, which keeps that program's output pipe open
    # (wininfo's, were it first, and its reading would never end). A console program starts no desktop.
    for first in (["cmd", "/c", "exit"], [str(wininfo), "show", "Pelmora"]):
        subprocess.run([winetest.WINE, *first], env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=120)

    def start(name, program=exe):
        err = open(work / f"{name}.log", "wb")
        return subprocess.Popen([winetest.WINE, str(program)], env=env, stdout=err, stderr=err)

    def close_by_title_bar(process, what):
        """The title bar's close, then the exit code within a few seconds."""
        pids = winetest.processes("Pelmora.exe")
        check(f"{what}: the window takes the title bar's close", bool(pids) and screen.close_window_of(pids[0]))
        try:
            code = process.wait(10)
        except subprocess.TimeoutExpired:
            code = None
        check(f"{what}: exit code 0 within 10 s", code == 0, f"exit code {code}")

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

        close_by_title_bar(pelmora, "with adb")
        check("with adb: no adb.exe left", winetest.wait_for(lambda: not winetest.processes("adb.exe"), 5))

        pelmora = start("second")
        check("after a restart the saved language is in force", screen.find("Sprache", 90) is not None)
        check("an adb server runs", winetest.wait_for(lambda: bool(winetest.processes("adb.exe")), 30))
        for pid in winetest.processes("Pelmora.exe"):
            os.kill(pid, signal.SIGKILL)
        pelmora.wait(30)
        check("killed outright: its adb server ends with it",
              winetest.wait_for(lambda: not winetest.processes("adb.exe"), 10), f"{winetest.processes('adb.exe')}")

        # As a new user has it who has not added adb: no server is ever started.
        bare = work / "without-adb"
        shutil.rmtree(bare, ignore_errors=True)
        shutil.copytree(program, bare, ignore=shutil.ignore_patterns("adb"))
        shutil.rmtree(preferences.parent, ignore_errors=True)
        pelmora = start("without-adb", bare / "Pelmora.exe")
        check("without adb: ADB not found", screen.find("ADB not found", 90) is not None)
        close_by_title_bar(pelmora, "without adb")

        # Without the application library: a message box, then exit code 1.
        (bare / "data" / "app.dll").unlink()
        pelmora = start("without-app", bare / "Pelmora.exe")
        check("without app.dll: a message box says so",
              winetest.wait_for(lambda: window().get("windows") == "1", 60) and screen.find("cannot start", 5))
        subprocess.run([winetest.WINE, str(wininfo), "close", "Pelmora"], env=env, capture_output=True)
        try:
            code = pelmora.wait(10)
        except subprocess.TimeoutExpired:
            code = None
        check("without app.dll: exit code 1 once the box is closed", code == 1, f"exit code {code}")
    finally:
        for pid in winetest.processes("Pelmora.exe") + winetest.processes("adb.exe"):
            os.kill(pid, signal.SIGKILL)
        screen.close()
    return check.summary()


if __name__ == "__main__":
    sys.exit(main())
