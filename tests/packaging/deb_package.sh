#!/usr/bin/env bash
# Builds the Debian package from a build folder and checks it as it would be installed: its metadata,
# its dependencies, the files it unpacks, and that the unpacked program starts through its /usr/bin
# link and finds data/ and adb/ beside its resolved path.
#   deb_package.sh SOURCE_DIR BUILD_DIR QT_QML_DIR QT_PLUGINS_DIR [FAKEADB]
# With FAKEADB (the fake adb server of tests/fakes), the end-to-end test (tests/e2e) then drives the
# unpacked program as well.
set -euo pipefail
source_dir=$1
build=$2
qt_qml=$3
qt_plugins=$4
fakeadb=${5:-}
work=$(mktemp -d)
program_pid=
cleanup() {
    [ -n "$program_pid" ] && kill -KILL "$program_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

status=0
fail() {
    echo "$*" >&2
    status=1
}

(cd "$build" && cpack -G DEB -B "$work/cpack" >"$work/cpack.log" 2>&1) || {
    cat "$work/cpack.log" >&2
    exit 1
}
deb=$(echo "$work"/cpack/*.deb)
[ -f "$deb" ] || { echo "cpack made no package: $deb" >&2; exit 1; }

# Dependencies: Debian's adb, the Qt libraries found by dpkg-shlibdeps, and the package of every Qt QML
# module the application imports (the qmldir of a module has one owner), which no linker sees.
depends=$(dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed 's/^ *//; s/[ (|].*//' | sort -u)
needed=(adb libqt6quick6)
for module in $(sed -n 's/^import \(Qt[A-Za-z.]*\).*/\1/p' $(find "$source_dir/app" -name '*.qml') | sort -u); do
    qmldir=$qt_qml/${module//.//}/qmldir
    owner=$(dpkg -S "$qmldir" 2>/dev/null | cut -d: -f1) || true
    [ -n "$owner" ] && needed+=("$owner") || fail "no Debian package owns $qmldir (import $module)"
done
# The icons are SVG: Qt reads them through the SVG image plug-in.
needed+=("$(dpkg -S "$qt_plugins/imageformats/libqsvg.so" | cut -d: -f1)")
for package in $(printf '%s\n' "${needed[@]}" | sort -u); do
    grep -qx "$package" <<<"$depends" || fail "the package does not depend on $package"
done
# Every dependency can be met from Debian (the packages the build needs include them all).
apt-get install --simulate -o Debug::NoLocking=1 "$deb" >"$work/apt.log" 2>&1 ||
    { cat "$work/apt.log" >&2; fail "apt cannot install the package"; }

root=$work/root
dpkg-deb -x "$deb" "$root"
lib=$root/usr/lib/pelmora

# The run tree as the build lays it out, every program with its link in /usr/bin.
(cd "$build/run" && find . -type f -o -type l | sort) >"$work/run.list"
(cd "$lib" && find . -type f -o -type l | sort) >"$work/packaged.list"
diff -u "$work/run.list" "$work/packaged.list" >&2 || fail "the package's /usr/lib/pelmora differs from the run tree"
for program in $(cd "$build/run" && find . -maxdepth 1 -type f -perm -u+x -printf '%f\n'); do
    link=$root/usr/bin/$program
    [ "$(readlink "$link")" = "../lib/pelmora/$program" ] || fail "/usr/bin/$program is not a link to the packaged program"
done
[ "$(readlink "$lib/adb/adb")" = /usr/lib/android-sdk/platform-tools/adb ] ||
    fail "adb/adb is not a link to Debian's adb: $(ls -l "$lib/adb/adb")"

# The menu entry, its icon in every size drawn, and the AppStream metainfo that names it.
desktop=$root/usr/share/applications/pelmora.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects pelmora.desktop"
# No network here: the screenshots' addresses are not fetched.
appstreamcli validate-tree --no-net --strict "$root" || fail "appstreamcli rejects the installed tree"
icon=$(sed -n 's/^Icon=//p' "$desktop")
(cd "$source_dir/packaging/linux/icons" && find hicolor -type f | sort) >"$work/icons.list"
(cd "$root/usr/share/icons" && find hicolor -type f -name "$icon.*" | sort) >"$work/packaged-icons.list"
diff -u "$work/icons.list" "$work/packaged-icons.list" >&2 || fail "the icons named $icon differ from packaging/linux/icons"
metainfo=$root/usr/share/metainfo/com.quenby.pelmora.metainfo.xml
release=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$metainfo" | head -n 1)
[ "$release" = "$(dpkg-deb -f "$deb" Version)" ] || fail "the newest release in the metainfo ($release) is not the package's version"
for shot in $(sed -n 's|.*<image>.*/\([^/<]*\)</image>.*|\1|p' "$metainfo"); do
    [ -f "$source_dir/docs/screenshots/$shot" ] || fail "the metainfo shows $shot, which is not in docs/screenshots/"
done

# Started through its link without a display, the unpacked program loads its root from the packaged
# data/ and, asked to stop, stops its private adb server and leaves with 0.
mkdir -p "$work/home"
env -u DISPLAY -u WAYLAND_DISPLAY HOME="$work/home" XDG_DATA_HOME="$work/home/data" \
    XDG_CONFIG_HOME="$work/home/config" XDG_RUNTIME_DIR="$work/home" QT_QPA_PLATFORM=offscreen \
    QT_LOGGING_RULES='pelmora.host.debug=true' "$root/usr/bin/pelmora" >"$work/program.log" 2>&1 &
program_pid=$!
for _ in $(seq 300); do
    grep -q 'root complete' "$work/program.log" && break
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.1
done
if grep -q 'root complete' "$work/program.log"; then
    kill -TERM "$program_pid"
else
    kill -KILL "$program_pid" 2>/dev/null || true
fi
code=0
wait "$program_pid" || code=$?
program_pid=
if ! grep -q 'root complete' "$work/program.log" || [ "$code" -ne 0 ]; then
    cat "$work/program.log" >&2
    fail "the unpacked program did not start and stop cleanly (exit code $code)"
fi

if [ -n "$fakeadb" ]; then
    bash "$source_dir/tests/e2e/run_e2e.sh" "$lib" "$fakeadb" ||
        fail "the end-to-end test fails against the unpacked package"
fi
exit $status
