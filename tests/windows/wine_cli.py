#!/usr/bin/env python3
"""pelmora-cli.exe under Wine, against the fake adb server built for Windows as adb\\adb.exe: for the same
scenario it prints what the Linux pelmora-cli prints, byte for byte, with the same exit codes; Ctrl+C
during a batch ends it by the orderly road (exit code 130) with no adb.exe left running; and without
adb\\ beside the program it finds adb where Windows users have it: in the SDK's default folder under
%LOCALAPPDATA%, or under ANDROID_HOME, which comes first.

    wine_cli.py <work folder> <program folder> <fakeadb.exe> <Linux pelmora-cli> <Linux fakeadb>

Run by run_wine_test.sh, which prepares the Wine environment.
"""

import json
import pathlib
import shutil
import subprocess
import sys

sys.path.insert(0, str(pathlib.Path(__file__).parent))
import winetest  # noqa: E402

ADDRESSES = ("30: wlan0    inet 192.168.1.37/24 brd 192.168.1.255 scope global wlan0\\       "
             "valid_lft forever preferred_lft forever\n")


def device(serial, transport, state="DEVICE", **extra):
    entry = {"serial": serial, "model": "Model" + serial, "busAddress": f"usb:1-{transport}",
             "transportId": transport, "state": state, "addresses": ADDRESSES}
    entry.update(extra)
    return entry


def main():
    work, program, fake_exe, linux_cli, linux_fake = map(pathlib.Path, sys.argv[1:6])
    check = winetest.Checks()
    windows_tree = winetest.windows_run_tree(work / "windows", program, fake_exe)
    linux_tree = work / "linux"
    (linux_tree / "adb").mkdir(parents=True, exist_ok=True)
    winetest.copy(linux_cli, linux_tree / "pelmora-cli")
    winetest.copy(linux_fake, linux_tree / "adb" / "adb")

    scenario_devices = [device("R1", 1), device("U2", 2, "UNAUTHORIZED"), device("O3", 3, "OFFLINE")]
    for arguments in (["list"], ["list", "--json"], ["enable", "--all"], ["enable", "--all", "--json"],
                      ["enable", "R1", "GONE"], ["disable", "--all", "--json"], ["frobnicate"], ["--version"]):
        outputs = {}
        for side in ("linux", "windows"):
            log = work / f"{side}-requests.txt"
            log.unlink(missing_ok=True)
            scenario = work / f"{side}-scenario.json"
            log_path = winetest.windows_path(log) if side == "windows" else str(log)
            scenario.write_text(json.dumps({"devices": scenario_devices, "requestLog": log_path}))
            env = winetest.environment(scenario, windows=side == "windows")
            command = ([winetest.WINE, str(windows_tree / "pelmora-cli.exe")] if side == "windows"
                       else [str(linux_tree / "pelmora-cli")])
            done = subprocess.run(command + arguments, env=env, capture_output=True, timeout=120)
            requests = log.read_text().splitlines() if log.exists() else []
            outputs[side] = (done.returncode, done.stdout, requests.count("tcpip:5555"))
        name = " ".join(arguments)
        check(f"{name}: exit code {outputs['linux'][0]} on both", outputs["windows"][0] == outputs["linux"][0],
              f"Windows {outputs['windows'][0]}")
        check(f"{name}: the same standard output", outputs["windows"][1] == outputs["linux"][1],
              f"Windows:\n{outputs['windows'][1]!r}\nLinux:\n{outputs['linux'][1]!r}")
        check(f"{name}: the same switches asked for", outputs["windows"][2] == outputs["linux"][2],
              f"Windows {outputs['windows'][2]}, Linux {outputs['linux'][2]}")
        if arguments == ["enable", "--all"]:
            check("enable --all switched R1 (tcpip:5555 in the request log)", outputs["windows"][2] == 1)

    # Ctrl+C while a switch is in flight: Wine turns SIGINT into the console's Ctrl+C event.
    log = work / "interrupt-requests.txt"
    log.unlink(missing_ok=True)
    scenario = work / "interrupt-scenario.json"
    slow = device("SLOW", 1, services={"tcpip:": {"delayMs": 60000}})
    scenario.write_text(json.dumps({"devices": [slow, device("A", 2)],
                                    "requestLog": winetest.windows_path(log)}))
    cli = subprocess.Popen([winetest.WINE, str(windows_tree / "pelmora-cli.exe"), "enable", "--all"],
                           env=winetest.environment(scenario, windows=True), stdout=subprocess.PIPE,
                           stderr=subprocess.PIPE)
    in_flight = winetest.wait_for(
        lambda: log.exists() and log.read_text().splitlines().count("tcpip:5555") == 2, 60)
    check("both switches asked for before Ctrl+C", in_flight)
    servers = winetest.processes("adb.exe")
    check("one adb.exe running during the batch", len(servers) == 1, f"{servers}")
    winetest.interrupt(cli.pid, "pelmora-cli.exe")
    try:
        out, _ = cli.communicate(timeout=30)
    except subprocess.TimeoutExpired:
        cli.kill()
        out, _ = cli.communicate()
    check("Ctrl+C: exit code 130", cli.returncode == 130, f"exit code {cli.returncode}")
    check("Ctrl+C: nothing printed on standard output", out == b"", repr(out))
    check("Ctrl+C: no adb.exe left", winetest.wait_for(lambda: not winetest.processes("adb.exe"), 5),
          f"{winetest.processes('adb.exe')}")
    adb_search(work, program, fake_exe, check)
    return check.summary()


def adb_search(work, program, fake_exe, check):
    tree = work / "without-adb"
    if tree.exists():
        shutil.rmtree(tree)
    shutil.copytree(program, tree, symlinks=False, ignore=shutil.ignore_patterns("adb"))
    cli = [winetest.WINE, str(tree / "pelmora-cli.exe")]
    scenario = work / "search-scenario.json"
    scenario.write_text(json.dumps({"devices": [device("R1", 1)]}))
    env = winetest.environment(scenario, windows=True)
    env.pop("ANDROID_HOME", None)
    env.pop("ANDROID_SDK_ROOT", None)

    def adb_report(environment):
        done = subprocess.run(cli + ["adb", "--json"], env=environment, capture_output=True, timeout=120)
        try:
            return done.returncode, json.loads(done.stdout)
        except json.JSONDecodeError:
            return done.returncode, {"output": done.stdout.decode(errors="replace")}

    code, report = adb_report(env)
    check("no adb anywhere: adb --json exits 3", code == 3, f"{code} {report}")
    check("no adb anywhere: the places looked at are named", len(report.get("lookedAt", [])) >= 2,
          f"{report}")

    # Where Android's SDK puts Platform-Tools by default, in this prefix's user profile.
    local = subprocess.run([winetest.WINE, "cmd", "/c", "echo %LOCALAPPDATA%"], env=env, capture_output=True,
                           text=True, timeout=60).stdout.strip()
    local_unix = subprocess.run([winetest.WINE, "winepath", "-u", local], env=env, capture_output=True, text=True,
                                timeout=60).stdout.strip()
    sdk = pathlib.Path(local_unix) / "Android" / "Sdk"
    winetest.stand_in_adb(sdk / "platform-tools", program, fake_exe)
    code, report = adb_report(env)
    check("SDK's default folder: adb found there", code == 0 and report.get("source") == "sdkDefault"
          and report.get("path", "").lower().endswith("android\\sdk\\platform-tools\\adb.exe"), f"{code} {report}")
    check("SDK's default folder: its version read", report.get("version") is not None, f"{report}")
    done = subprocess.run(cli + ["list", "--json"], env=env, capture_output=True, timeout=120)
    try:
        listed = [d["serial"] for d in json.loads(done.stdout)["devices"]]
    except (json.JSONDecodeError, KeyError):
        listed = done.stdout
    check("SDK's default folder: the fake's device is listed", done.returncode == 0 and listed == ["R1"],
          f"{done.returncode} {listed!r}")

    home = work / "android-home"
    winetest.stand_in_adb(home / "platform-tools", program, fake_exe)
    env["ANDROID_HOME"] = winetest.windows_path(home)
    code, report = adb_report(env)
    check("ANDROID_HOME comes before the SDK's default folder", code == 0
          and report.get("source") == "androidHome", f"{code} {report}")
    shutil.rmtree(sdk)


if __name__ == "__main__":
    sys.exit(main())
