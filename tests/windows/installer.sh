#!/usr/bin/env bash
# The installer and the uninstaller under Wine, silently (/S), as a user without administrator rights:
# the files, the Start-menu shortcut and the "Installed apps" entry after installing; after uninstalling,
# only the user's preferences and what the user added.
#   installer.sh <source root> <setup.exe> <program folder it was made from> <Wine prefix>
set -euo pipefail
src=$(realpath "$1")
setup=$(realpath "$2")
program=$(realpath "$3")
. "$src/tests/support/wine.sh"
pelmora_wine_tools
pelmora_wine_prefix "$4"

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

"$wine" "$setup" /S </dev/null
# The installer's work is done when every program of the prefix has ended.
"$wineserver" -w

same_tree() { diff -r -q -x Uninstall.exe "$program" "$installed" >/dev/null; }
check "every file of the program folder installed" same_tree
check "uninstaller installed" test -f "$installed/Uninstall.exe"
check "Start-menu shortcut" test -f "$shortcut"
entry=$("$wine" reg query "$key" </dev/null 2>/dev/null | tr -d '\r')
for value in "DisplayName    REG_SZ    Pelmora" "Publisher    REG_SZ    Quenby Studio" "DisplayVersion    REG_SZ" \
             "DisplayIcon    REG_SZ    C:\\users\\$wine_user\\AppData\\Local\\Programs\\Pelmora\\Pelmora.exe,0" \
             "UninstallString" "QuietUninstallString" "EstimatedSize    REG_DWORD"; do
    check "uninstall entry: $value" grep -qF "$value" <<<"$entry"
done

# What the user made meanwhile: preferences, and adb's files put beside the program by hand.
mkdir -p "$(dirname "$preferences")" "$installed/adb"
echo '{"locale":"de"}' >"$preferences"
echo 'stand-in' >"$installed/adb/adb.exe"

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
