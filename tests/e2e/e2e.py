"""Pelmora as a person meets it, read and driven through the accessibility tree the way a screen reader
or a test robot does: by roles, names and states, through the controls' actions, the keyboard focus and
keys; never by a position on the screen.

run_e2e.sh starts this inside a session bus of its own; here come an X server and the accessibility
bus. The program is a copy of a program folder (the program, data/ and adb/adb) with the fake adb server
put in as adb/adb, or with the folder's own adb, Debian's, and no device. Expected texts come from the
catalogues.
"""

import argparse
import json
import os
import shutil
import socket
import subprocess
import sys
import time
import unittest
from pathlib import Path

from gi.repository import Gio, GLib
from Xlib import X, XK
from Xlib import display as xdisplay
from Xlib.error import XError
from Xlib.ext import xtest
from Xlib.protocol import event as xevent

pyatspi = None  # imported once the accessibility bus runs

OPTIONS = None
# Generous: the run shares two cores with other tests. Every wait ends as soon as its condition holds.
PATIENCE = 30.0


def isolated(device_text):
    """A device's name as the program shows it and names it to assistive technology: an isolated run."""
    return "\u2068" + device_text + "\u2069"


def wait_for(condition, what, timeout=PATIENCE, explain=None):
    """The first true value of `condition`, polled; an object that vanishes mid-walk means "not yet"."""
    deadline = time.monotonic() + timeout
    while True:
        try:
            value = condition()
        except GLib.Error:
            value = None
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out waiting for {what}" + (f"\n{explain()}" if explain else ""))
        time.sleep(0.05)


class Catalogue:
    """One language's messages, as the program has them."""

    def __init__(self, tag):
        with open(Path(OPTIONS.catalogues) / f"{tag}.json", encoding="utf-8") as file:
            self.entries = json.load(file)

    # The program begins a right-to-left language's texts with a right-to-left mark, but leaves it out
    # of the accessible names: a name is the text as the catalogue has it.
    def __call__(self, key, **values):
        text = self.entries[key]
        if isinstance(text, dict):
            return dict(text)
        for name, value in values.items():
            text = text.replace("{" + name + "}", str(value))
        return text


class Desktop:
    """The X server, seen as a window manager sees it, and the accessibility bus."""

    def __init__(self, folder):
        read_end, write_end = os.pipe()
        self.log = open(folder / "desktop.log", "w")
        # The server picks a free display itself: other tests start X servers at the same time.
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x900x24", "-nolisten", "tcp"],
            pass_fds=[write_end], stdout=self.log, stderr=subprocess.STDOUT)
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start; see " + self.log.name)
        os.environ["DISPLAY"] = ":" + number
        self.x = xdisplay.Display()
        self.root = self.x.screen().root
        # The pointer parked in a corner, off the window, so that nothing is hovered.
        xtest.fake_input(self.x, X.MotionNotify, x=1279, y=899)
        self.x.sync()

        self.a11y = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                                     stdout=self.log, stderr=subprocess.STDOUT)
        bus = Gio.bus_get_sync(Gio.BusType.SESSION)

        def bus_owned():
            reply = bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                  "NameHasOwner", GLib.Variant("(s)", ("org.a11y.Bus",)),
                                  GLib.VariantType("(b)"), Gio.DBusCallFlags.NONE, -1, None)
            return reply.unpack()[0]

        wait_for(bus_owned, "the accessibility bus")
        global pyatspi
        import pyatspi as module
        pyatspi = module

    def close(self):
        self.x.close()
        for process in (self.a11y, self.xvfb):
            process.terminate()
            process.wait()
        self.log.close()

    def windows_of(self, pid):
        """The viewable top-level windows of process `pid` (there is no window manager to frame them)."""
        pid_atom = self.x.intern_atom("_NET_WM_PID")
        found = []
        for window in self.root.query_tree().children:
            try:
                value = window.get_full_property(pid_atom, X.AnyPropertyType)
                if value and value.value[0] == pid and window.get_attributes().map_state == X.IsViewable:
                    found.append(window)
            except XError:
                pass  # gone meanwhile
        return found

    def focus(self, window):
        # Without a window manager nobody gives the window the keyboard: do what one would.
        window.set_input_focus(X.RevertToParent, X.CurrentTime)
        self.x.sync()

    def press_key(self, keysym):
        code = self.x.keysym_to_keycode(keysym)
        xtest.fake_input(self.x, X.KeyPress, code)
        xtest.fake_input(self.x, X.KeyRelease, code)
        self.x.sync()

    def ask_to_close(self, window):
        """What a window manager sends when the user presses the window's close button."""
        message = xevent.ClientMessage(
            window=window, client_type=self.x.intern_atom("WM_PROTOCOLS"),
            data=(32, [self.x.intern_atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0, 0]))
        window.send_event(message, event_mask=X.NoEventMask)
        self.x.sync()


class Seen:
    """One object of the tree as it was when looked at."""

    def __init__(self, accessible):
        self.accessible = accessible
        self.role = accessible.getRoleName()
        self.name = accessible.name
        self.states = {pyatspi.stateToString(state) for state in accessible.getState().getStates()}

    def extents(self):
        box = self.accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return box.x, box.y, box.width, box.height

    def __repr__(self):
        return f"{self.role} {self.name!r} {sorted(self.states)}"


def shown(root):
    """What a person sees in the window now: the showing objects, in reading order. (What a hidden
    object holds is hidden too.)"""
    result = []
    stack = [root]
    while stack:
        seen = Seen(stack.pop())
        if "showing" in seen.states:
            result.append(seen)
            # A child that went away while the tree was walked (a closing menu) comes as None.
            stack.extend(child for child in reversed(list(seen.accessible)) if child is not None)
    return result


class Program:
    """One start of the program from `tree`, its accessibility tree and its adb server."""

    def __init__(self, desktop, tree, home, name, scenario=None):
        self.desktop = desktop
        self.tree = tree
        self.log_path = home.parent / f"{name}.log"
        environment = {key: value for key, value in os.environ.items()
                       if key not in ("QT_QPA_PLATFORM", "LC_ALL", "LC_MESSAGES", "LANGUAGE")
                       and not key.startswith("XDG_")}
        environment.update(
            QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", LANG="en_US.UTF-8",
            HOME=str(home), XDG_DATA_HOME=str(home / "data"), XDG_CONFIG_HOME=str(home / "config"),
            XDG_CACHE_HOME=str(home / "cache"), XDG_RUNTIME_DIR=str(home / "runtime"))
        if scenario is not None:
            scenario_path = home.parent / f"{name}.json"
            scenario_path.write_text(json.dumps(scenario))
            environment["PELMORA_FAKE_ADB_SCENARIO"] = str(scenario_path)
        with open(self.log_path, "w") as log:
            self.process = subprocess.Popen([str(tree / "pelmora")], env=environment, cwd=home,
                                            stdout=log, stderr=subprocess.STDOUT)
        self.app = wait_for(self._application, "the program on the accessibility bus", explain=self.log)
        self.window = wait_for(lambda: (self.desktop.windows_of(self.process.pid) or [None])[0],
                               "the program's window", explain=self.log)
        self.desktop.focus(self.window)
        self.servers = {}

    def _application(self):
        if self.process.poll() is not None:
            raise AssertionError(f"the program exited with {self.process.returncode}\n{self.log()}")
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == self.process.pid and app.childCount > 0:
                return app
        return None

    def log(self):
        return "program log:\n" + self.log_path.read_text(errors="replace")

    @property
    def frame(self):
        return self.app[0]

    def shown(self):
        return shown(self.frame)

    def explain(self):
        return "shown:\n  " + "\n  ".join(map(repr, self.shown())) + "\n" + self.log()

    def find(self, role, name):
        return [seen for seen in self.shown() if seen.role == role and seen.name == name]

    def see(self, role, name):
        """Waits until an object of that role and name shows; gives the first."""
        return wait_for(lambda: self.find(role, name), f"{role} {name!r}", explain=self.explain)[0]

    def see_text(self, text):
        return self.see("label", text)

    def press(self, seen):
        """Runs the control's Press action, as a screen reader does when its user activates it."""
        self.act(seen, "Press")

    def press_by_keyboard(self, seen):
        """Moves the keyboard focus to the control and presses space, as a keyboard user does."""
        self._focus(seen.accessible)
        wait_for(lambda: "focused" in Seen(seen.accessible).states, f"focus on {seen!r}",
                 explain=self.explain)
        self.desktop.press_key(XK.XK_space)

    def _focus(self, accessible):
        self.act(Seen(accessible), "SetFocus")

    @staticmethod
    def act(seen, name):
        """Runs an action of the control; the program has done it when the call returns."""
        action = seen.accessible.queryAction()
        action.doAction([action.getName(i) for i in range(action.nActions)].index(name))

    def refuses(self, seen):
        """True when the control is unavailable: reported as neither enabled nor sensitive (Qt 6.4 itself
        reports every Qt Quick control as both; the program's own accessible items say otherwise), and
        refusing the keyboard focus, so that no keyboard user reaches it."""
        states = Seen(seen.accessible).states
        if "enabled" in states or "sensitive" in states:
            return False
        self._focus(seen.accessible)
        return "focused" not in Seen(seen.accessible).states

    def note_servers(self):
        """The adb servers the program runs now: its child processes, with the port each listens on."""
        for pid, parent, exe, arguments in processes():
            if parent == self.process.pid:
                port = next((int(value[4:]) for value in arguments if value.startswith("tcp:")), None)
                self.servers[pid] = (exe, port)
        return self.servers

    def close(self):
        """Closes the window as a user does and gives the exit code."""
        self.desktop.ask_to_close(self.window)
        try:
            return self.process.wait(PATIENCE)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            raise AssertionError("the program did not exit after its window was closed\n" + self.log())


def processes():
    """(pid, parent pid, executable, arguments) of every process there is."""
    for entry in Path("/proc").iterdir():
        if not entry.name.isdigit():
            continue
        try:
            status = (entry / "stat").read_text()
            parent = int(status[status.rindex(")") + 2:].split()[1])
            exe = os.readlink(entry / "exe")
            arguments = (entry / "cmdline").read_bytes().decode(errors="replace").split("\0")
        except OSError:
            continue  # gone, or a zombie
        yield int(entry.name), parent, exe, arguments


def listening_ports():
    ports = set()
    for table in ("/proc/net/tcp", "/proc/net/tcp6"):
        with open(table) as file:
            for line in file.readlines()[1:]:
                fields = line.split()
                if fields[3] == "0A":  # LISTEN
                    ports.add(int(fields[1].rsplit(":", 1)[1], 16))
    return ports


class AnsweringPhone:
    """A phone's network debugging port, standing on this namespace's loopback (the tests run in a network
    namespace of their own: tests/support/isolated.sh): the address is given to loopback and port 5555
    listens there, until closed."""

    def __init__(self, address, port=5555):
        self.cidr = f"{address}/32"
        ip = shutil.which("ip") or "/usr/sbin/ip"
        self.ip = ip
        subprocess.run([ip, "addr", "add", self.cidr, "dev", "lo"], check=True)
        self.socket = socket.create_server((address, port))

    def close(self):
        self.socket.close()
        subprocess.run([self.ip, "addr", "del", self.cidr, "dev", "lo"], check=True)


def clipboard():
    result = subprocess.run(["xclip", "-selection", "clipboard", "-o"], capture_output=True, text=True,
                            timeout=10)
    return result.stdout if result.returncode == 0 else None


class EndToEnd(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = Path(OPTIONS.work) / "e2e"
        cls.work.mkdir(parents=True, exist_ok=True)
        cls.desktop = Desktop(cls.work)
        cls.english, cls.german = Catalogue("en"), Catalogue("de")
        cls.arabic = Catalogue("ar")

    @classmethod
    def tearDownClass(cls):
        cls.desktop.close()

    def setUp(self):
        self.folder = self.work / self._testMethodName
        self.home = self.folder / "home"
        for sub in ("data", "config", "cache", "runtime"):
            (self.home / sub).mkdir(parents=True)
        (self.home / "runtime").chmod(0o700)
        self.running = []
        self.started = time.monotonic()

    def tearDown(self):
        print(f"({time.monotonic() - self.started:.1f} s)", end=" ", file=sys.stderr)
        for program in self.running:
            if program.process.poll() is None:
                program.process.kill()
                program.process.wait()
        # A failed run leaves nothing of its own behind either.
        for pid, _, exe, _ in processes():
            if exe.startswith(str(self.folder) + "/"):
                os.kill(pid, 9)

    def copy_tree(self, fake):
        """The program folder copied, as installed; with the fake adb server as adb/adb if `fake`."""
        tree = self.folder / "tree"
        shutil.copytree(OPTIONS.program_dir, tree, symlinks=True)
        if fake:
            # Replaced in the copy only: a package's adb/ or adb/adb may link to Debian's adb.
            folder = tree / "adb"
            if folder.is_symlink():
                folder.unlink()
            folder.mkdir(exist_ok=True)
            if (folder / "adb").is_symlink() or (folder / "adb").exists():
                (folder / "adb").unlink()
            shutil.copy2(OPTIONS.fakeadb, folder / "adb")
        return tree

    def start(self, tree, name, scenario=None):
        program = Program(self.desktop, tree, self.home, name, scenario)
        self.running.append(program)
        return program

    def preferences(self):
        path = self.home / "data" / "com.quenby" / "Pelmora" / "preferences.json"
        return json.loads(path.read_text()) if path.exists() else None

    def close_and_check(self, program):
        """Closes the window: exit code 0, and no adb server nor its port left behind."""
        servers = program.note_servers()
        self.assertTrue(servers, "the program ran no adb server that could be checked")
        code = program.close()
        self.assertEqual(code, 0, program.log())
        left = [(pid, exe) for pid, _, exe, _ in processes()
                if pid in servers and exe == servers[pid][0] or exe.startswith(str(program.tree) + "/")]
        self.assertEqual(left, [], "adb processes left behind")
        ports = {port for _, port in servers.values() if port is not None}
        self.assertTrue(ports, f"no server port found in {servers}")
        self.assertEqual(ports & listening_ports(), set(), "ports still listening")

    def choose_language(self, program, messages, label):
        program.press(program.see("push button", messages("languageMenu")))
        menu = program.see("popup menu", "")
        # Entries scrolled out of the menu's view are in the tree, though not showing.
        entry = next((Seen(item) for item in menu.accessible if item.name == label), None)
        self.assertIsNotNone(entry, f"no entry {label!r} in the language menu")
        program.press(entry)
        wait_for(lambda: not program.find("popup menu", ""), "the language menu closed",
                 explain=program.explain)

    def test_two_devices_switched_and_an_address_copied(self):
        tree = self.copy_tree(fake=True)
        gate = self.folder / "server may listen"
        wifi = "2: wlan0    inet 192.168.1.{}/24 brd 192.168.1.255 scope global wlan0\n"
        scenario = {
            "listenAfterFile": str(gate),
            "devices": [
                # One answers slowly, so the batch shows its progress for a while.
                # Still attached after its switch, so it can be switched back.
                {"serial": "R58M123", "model": "Pixel_7", "transportId": 1, "addresses": wifi.format(23),
                 "services": {"tcpip:": {"delayMs": 800}}, "staysAfterSwitch": True},
                {"serial": "ZX1G22", "model": "moto_g", "transportId": 2, "addresses": wifi.format(24)},
                {"serial": "0A1B2C", "model": "Nokia_5", "transportId": 3, "state": "UNAUTHORIZED"},
            ],
        }
        en = self.english
        # The Pixel answers from this computer; nothing here is on the moto's network.
        phone = AnsweringPhone("192.168.1.23")
        self.addCleanup(phone.close)
        program = self.start(tree, "devices", scenario)
        self.assertEqual(program.frame.name, en("appTitle"))
        program.see_text(en("starting"))
        gate.touch()

        def ticks():
            return {seen.name: "checked" in seen.states
                    for seen in program.shown() if seen.role == "check box"}

        names = [en("deviceSelection", deviceName=isolated(model))
                 for model in ("Pixel 7", "moto g", "Nokia 5")]
        wait_for(lambda: ticks() == dict(zip(names, (True, True, False))),
                 "three rows, the ready two ticked", explain=program.explain)
        moto, nokia = (program.see("check box", name) for name in names[1:])
        statuses = [seen.name for seen in program.shown() if seen.role == "label"]
        self.assertEqual(statuses.count(en("ready")), 2, statuses)
        self.assertIn(en("unauthorized"), statuses)
        # Ticks through assistive technology's Toggle reach the selection; the unauthorized device takes
        # neither the focus nor a tick.
        selected = en("selectionCount")
        program.see_text(selected["other"].replace("{count}", "2"))
        self.assertTrue(program.refuses(nokia), "the unauthorized device's checkbox takes the focus")
        program.act(nokia, "Toggle")
        self.assertNotIn("checked", Seen(nokia.accessible).states)
        program.act(moto, "Toggle")
        program.see_text(selected["one"])
        self.assertNotIn("checked", Seen(moto.accessible).states)
        program.act(moto, "Toggle")
        program.see_text(selected["other"].replace("{count}", "2"))
        self.assertIn("checked", Seen(moto.accessible).states)
        self.assertNotIn("checked", Seen(nokia.accessible).states)

        program.press(program.see("push button", en("enable")))
        progress = {en("batchProgress", finished=done, total=2) for done in range(3)}
        summary = en("enabledSummary", enabledCount=2, total=2)
        seen_first = wait_for(
            lambda: next((seen.name for seen in program.shown() if seen.name in progress | {summary}), None),
            "the batch's progress or its outcome", explain=program.explain)
        print(f"\n  after pressing Enable: {seen_first!r}", file=sys.stderr)
        program.see_text(summary)
        first = program.see_text("192.168.1.23:5555")
        program.see_text("192.168.1.24:5555")
        self.assertEqual(len([seen for seen in program.shown() if seen.name == en("enabled")]), 2)

        # The copy button after the address, in reading order, copies that address.
        items = program.shown()
        index = next(i for i, seen in enumerate(items) if seen.name == first.name)
        copy = next(seen for seen in items[index:] if seen.role == "push button")
        self.assertEqual(copy.name, en("copyAddress"))
        program.press(copy)
        wait_for(lambda: clipboard() == first.name, "the address on the clipboard",
                 explain=lambda: f"clipboard: {clipboard()!r}")
        program.see_text(en("addressCopied"))

        # Each address was tried from here, and told apart.
        program.see_text(en("reachable"))
        program.see_text(en("unreachableOtherNetwork"))
        # The next button copies the command that connects.
        command = next(seen for seen in items[index:] if seen.role == "push button" and seen != copy)
        self.assertEqual(command.name, en("copyConnectCommand"))
        program.press(command)
        wait_for(lambda: clipboard() == "adb connect " + first.name, "the connect command on the clipboard",
                 explain=lambda: f"clipboard: {clipboard()!r}")
        program.see_text(en("commandCopied"))

        # The Pixel, still attached, is switched back to USB only; the moto left and offers nothing.
        buttons = [seen for seen in program.shown() if seen.role == "push button" and seen.name == en("turnOff")]
        self.assertEqual(len(buttons), 1, [seen.name for seen in program.shown()])
        program.press(buttons[0])
        program.see_text(en("turnedOff"))
        wait_for(lambda: not program.find("label", "192.168.1.23:5555"), "the switched-back address gone",
                 explain=program.explain)

        self.close_and_check(program)

    def test_language_survives_a_restart_and_failures_are_retried(self):
        tree = self.copy_tree(fake=True)
        requests = self.folder / "requests.log"
        scenario = {
            "requestLog": str(requests),
            "devices": [
                {"serial": "R58M123", "model": "Pixel_7", "transportId": 1,
                 "addresses": "2: wlan0    inet 192.168.1.23/24 brd 192.168.1.255 scope global wlan0\n"},
                # Refuses to switch, and so stays on USB.
                {"serial": "ZX1G22", "model": "moto_g", "transportId": 2, "staysAfterSwitch": True,
                 "switchReply": "error: closed by the device\n"},
            ],
        }
        en, de, ar = self.english, self.german, self.arabic
        program = self.start(tree, "first start", scenario)
        program.see("check box", en("deviceSelection", deviceName=isolated("Pixel 7")))
        self.assertIsNone(self.preferences())
        self.choose_language(program, en, "Deutsch")
        program.see("heading", de("devices"))
        program.see("check box", de("deviceSelection", deviceName=isolated("Pixel 7")))
        program.see("push button", de("enable"))
        wait_for(lambda: program.frame.name == de("appTitle"), "the German window title",
                 explain=lambda: repr(program.frame.name))
        wait_for(lambda: (self.preferences() or {}).get("languageTag") == "de", "the saved language",
                 explain=lambda: repr(self.preferences()))
        self.close_and_check(program)

        program = self.start(tree, "second start", scenario)
        self.assertEqual(program.frame.name, de("appTitle"))
        program.see("heading", de("devices"))
        # Enable takes a press once the devices it enables are there and ticked.
        program.see_text(de("selectionCount")["other"].replace("{count}", "2"))
        program.press(program.see("push button", de("enable")))
        program.see_text(de("rejected"))
        program.see_text("192.168.1.23:5555")
        program.see_text(de("enabledSummary", enabledCount=1, total=2))
        switches = lambda: requests.read_text().count("tcpip:5555")
        self.assertEqual(switches(), 2)
        # The keyboard's way to the same end.
        program.press_by_keyboard(program.see("push button", de("retryFailed")))
        wait_for(lambda: switches() == 3, "the switch asked again", explain=program.explain)
        program.see_text(de("rejected"))
        self.assertEqual(switches(), 3)

        self.choose_language(program, de, de("systemDefaultLanguage"))
        program.see("heading", en("devices"))
        wait_for(lambda: self.preferences() is not None and "languageTag" not in self.preferences(),
                 "the saved language removed", explain=lambda: repr(self.preferences()))
        left_to_right = self.row_layout(program, en)
        self.assertLess(left_to_right["check box"][0], left_to_right["name"][0], "checkbox not at the left")

        self.choose_language(program, en, "العربية")
        program.see("heading", ar("devices"))
        mirrored = self.row_layout(program, ar)
        self.assertGreater(mirrored["check box"][0], mirrored["name"][0], "checkbox not on the right")
        self.assertGreater(mirrored["address"][0], mirrored["copy"][0], "address line not mirrored")
        # The address itself reads left to right: it looks as in the left-to-right page (give or take
        # the rounding of a blended pixel; a reversed or shifted text differs by whole glyphs).
        before, after = left_to_right["address pixels"], mirrored["address pixels"]
        self.assertEqual(len(before), len(after))
        self.assertLessEqual(max(abs(a - b) for a, b in zip(before, after)), 16,
                             "the address looks different from the left-to-right page")

        self.close_and_check(program)

    def row_layout(self, program, messages):
        """Where the first row's checkbox, name, address and copy button are, and the address's pixels."""
        box = program.see("check box", messages("deviceSelection", deviceName=isolated("Pixel 7")))
        address = program.see_text("192.168.1.23:5555")
        items = program.shown()
        name = next(seen for seen in items if seen.role == "label" and seen.name == isolated("Pixel 7"))
        index = next(i for i, seen in enumerate(items) if seen.name == address.name)
        copy = next(seen for seen in items[index:] if seen.role == "push button")
        self.assertEqual(copy.name, messages("copyAddress"))
        x, y, width, height = address.extents()
        image = self.desktop.root.get_image(x, y, width, height, X.ZPixmap, 0xFFFFFFFF)
        return {"check box": box.extents(), "name": name.extents(), "address": address.extents(),
                "copy": copy.extents(), "address pixels": image.data}

    def test_debians_adb_without_devices(self):
        tree = self.copy_tree(fake=False)
        en = self.english
        program = self.start(tree, "debian adb")
        program.see_text(en("emptyHelp"))
        enable = program.see("push button", en("enable"))
        self.assertTrue(program.refuses(enable), "Enable takes the focus with no device")
        self.assertEqual([seen for seen in program.shown() if seen.role == "check box"], [])
        self.close_and_check(program)


def main():
    global OPTIONS
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program-dir", required=True)
    parser.add_argument("--fakeadb", required=True)
    parser.add_argument("--catalogues", required=True)
    parser.add_argument("--work", required=True)
    OPTIONS, rest = parser.parse_known_args()
    for path in (Path(OPTIONS.program_dir) / "pelmora", Path(OPTIONS.fakeadb)):
        if not path.is_file():
            parser.error(f"{path} is missing")
    unittest.main(argv=[sys.argv[0], "-v"] + rest)


if __name__ == "__main__":
    main()
