#!/usr/bin/env bash
# The installer and the uninstaller under Wine, silently (/S), as a user without administrator rights:
# the files (no import library among them, nor in the zip), the Start-menu shortcut starting in the
# program folder and the "Installed apps" entry with the version of the file name after installing; an
# upgrade removes the files of the version it replaces; while a program of the folder runs, neither
# changes anything (exit code 3); a newer version installed stays (exit code 4); after uninstalling, only
# the user's preferences and what the user added.
#   installer.sh <source root> <setup.exe> <program folder it was made from> <Wine prefix>
# The zip made from the program folder is <program folder>.zip.
set -euo pipefail
src=$(realpath "$1")
setup=$(realpath "$2")
program=$(realpath "$3")
. "$src/tests/support/wine.sh"
pelmora_wine_tools
pelmora_wine_prefix "$4"
sleeper=$WINEPREFIX/sleeper.exe
pelmora_wine_program "$sleeper" "" "$src/tests/windows/sleeper.cpp"

passes=0 failures=0
check() { # check <what> <command...>
    local what=$1
    shift
    if "$@"; then
        echo "ok   $what"
        passes=$((passes + 1))
    else
        echo "FAIL $what"
        failures=$((failures + 1))
    fi
}

# Wine names the Windows user after the Unix one.
wine_user=$(id -un)

user_dir=$WINEPREFIX/drive_c/users/$wine_user
installed=$user_dir/AppData/Local/Programs/Pelmora
shortcut="$user_dir/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Pelmora.lnk"
preferences=$user_dir/AppData/Roaming/com.quenby/Pelmora/preferences.json
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Pelmora'
rm -rf "$installed" "$shortcut" "$(dirname "$preferences")"
"$wine" reg delete "$key" /f >/dev/null 2>&1 || true

windows_installed="C:\\users\\$wine_user\\AppData\\Local\\Programs\\Pelmora"
version=$(basename "$setup")
version=${version#Pelmora-}
version=${version%-windows-x64-setup.exe}

# A silent run of the installer, its exit code kept; its work is done when every program of the prefix
# has ended (but for one that runs on purpose: --running).
install() {
    local code=0
    "$wine" "$setup" /S </dev/null || code=$?
    [ "${1:-}" = --running ] || "$wineserver" -w
    return "$code"
}
# The uninstaller run in place (_?=), so that its own exit code comes back: by itself it hands over to a
# copy of itself and ends at once.
uninstall_in_place() {
    local code=0
    "$wine" "$installed/Uninstall.exe" /S "_?=$windows_installed" </dev/null || code=$?
    return "$code"
}
# The working folder of a shell link (MS-SHLLINK: the header, the ID list and the link info, then the
# strings: name, relative path, working folder, each there when its flag is).
working_folder() {
    python3 - "$1" <<'EOF'
import struct, sys
data = open(sys.argv[1], "rb").read()
flags = struct.unpack_from("<I", data, 20)[0]
at = 76
if flags & 0x1:
    at += 2 + struct.unpack_from("<H", data, at)[0]
if flags & 0x2:
    at += struct.unpack_from("<I", data, at)[0]
unit = 2 if flags & 0x80 else 1
for bit in (0x4, 0x8, 0x10):
    if flags & bit:
        size = struct.unpack_from("<H", data, at)[0] * unit
        text = data[at + 2:at + 2 + size].decode("utf-16-le" if unit == 2 else "latin-1")
        at += 2 + size
        if bit == 0x10:
            print(text.rstrip("\0"))
EOF
}
# A file the installed list names, made here: it goes only when the list's files are removed. Listed
# first, as files come before the folders.
listed_marker() {
    local list=$installed/installed-files.txt
    echo marker >"$installed/$1"
    { printf '%s\r\n' "${1//\//\\}"; cat "$list"; } >"$list.new"
    mv "$list.new" "$list"
}

check "installs (exit code 0)" install
# adb\ is the user's.
same_tree() { diff -r -q -x Uninstall.exe -x installed-files.txt -x adb "$program" "$installed" >/dev/null; }
check "every file of the program folder installed" same_tree
check "uninstaller installed" test -f "$installed/Uninstall.exe"
check "the list of the installed files" test -f "$installed/installed-files.txt"
check "Start-menu shortcut" test -f "$shortcut"
folder=$(working_folder "$shortcut")
check "the shortcut starts in the program folder ($folder)" test "$folder" = "$windows_installed"
check "no import library in the program folder" test -z "$(find "$installed" -name '*.a')"
check "no import library in the zip" bash -c "unzip -Z1 '$program.zip' | grep -q Pelmora.exe && ! unzip -Z1 '$program.zip' | grep -q '\.a\$'"
entry=$("$wine" reg query "$key" </dev/null 2>/dev/null | tr -d '\r')
for value in "DisplayName    REG_SZ    Pelmora" "Publisher    REG_SZ    Quenby Studio" \
             "DisplayVersion    REG_SZ    $version" \
             "DisplayIcon    REG_SZ    $windows_installed\\Pelmora.exe,0" \
             "UninstallString" "QuietUninstallString" "EstimatedSize    REG_DWORD"; do
    check "uninstall entry: $value" grep -qF "$value" <<<"$entry"
done

# What the user made meanwhile: preferences, and adb's files put beside the program by hand (a program
# that runs until it is killed stands in for adb.exe).
mkdir -p "$(dirname "$preferences")" "$installed/adb"
echo '{"locale":"de"}' >"$preferences"
cp "$sleeper" "$installed/adb/adb.exe"

# An upgrade: the version it replaces had a library and a module folder that this one has not. Its list
# also names a file outside the program folder, which no list may reach.
mkdir -p "$installed/qml/Old"
listed_marker Qt6Old.dll
listed_marker qml/Old/qmldir
printf 'qml\\Old\\\r\n..\\outside.txt\r\n' >>"$installed/installed-files.txt"
echo 'not ours' >"$installed/../outside.txt"
check "upgrade: installs" install
check "upgrade: the replaced version's files removed" test ! -e "$installed/Qt6Old.dll" -a ! -e "$installed/qml/Old"
check "upgrade: every file of the new version there" same_tree
check "upgrade: nothing outside the program folder removed" test -f "$installed/../outside.txt"
check "upgrade: the user's own file kept" test -f "$installed/adb/adb.exe"
rm -f "$installed/../outside.txt"

# While a program of the folder runs (the user's adb server), neither the installer nor the uninstaller
# changes anything, and the uninstall entry stays.
"$wine" "$installed/adb/adb.exe" </dev/null &
running=$!
sleep 2
listed_marker data/marker.txt
code=0
install --running || code=$?
check "running: the installer refuses (exit code 3, got $code)" test "$code" = 3
check "running: the installer removes nothing" test -f "$installed/data/marker.txt"
code=0
uninstall_in_place || code=$?
check "running: the uninstaller refuses (exit code 3, got $code)" test "$code" = 3
check "running: the uninstaller removes nothing" test -f "$installed/data/marker.txt" -a -f "$installed/Pelmora.exe"
check "running: the uninstall entry stays" bash -c "'$wine' reg query '$key' /v DisplayName </dev/null >/dev/null"
kill -9 "$running" 2>/dev/null || true
wait "$running" 2>/dev/null || true
"$wineserver" -w

# A newer version installed: a silent install refuses to replace it.
"$wine" reg add "$key" /v DisplayVersion /d "99.0.0+0" /f </dev/null >/dev/null
code=0
install || code=$?
check "downgrade: refused silently (exit code 4, got $code)" test "$code" = 4
check "downgrade: nothing removed" test -f "$installed/data/marker.txt"
check "downgrade: the newer version's entry stays" \
    bash -c "'$wine' reg query '$key' /v DisplayVersion </dev/null | grep -qF 99.0.0+0"

"$wine" "$installed/Uninstall.exe" /S </dev/null
"$wineserver" -w
check "program files removed" test ! -e "$installed/Pelmora.exe" -a ! -e "$installed/data" -a ! -e "$installed/Uninstall.exe"
check "the user's own file kept" test -f "$installed/adb/adb.exe"
check "shortcut removed" test ! -e "$shortcut"
check "uninstall entry removed" bash -c "! '$wine' reg query '$key' </dev/null >/dev/null 2>&1"
check "preferences kept" grep -q de "$preferences"

rm -rf "$installed" "$(dirname "$preferences")"
echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
