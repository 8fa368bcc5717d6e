#!/usr/bin/env bash
# Builds the libraries that Pelmora for Windows is made from, cross-compiled with MinGW-w64, optimised:
# Qt 6.4.2 (qtbase, qtdeclarative, qtsvg), ICU 72.1 (plural rules only), QCoro 0.8.0, qrcodegen 1.8.0.
#
#   tools/windows/toolchain.sh            builds what is missing (an interrupted build resumes), then
#                                         prints the prefix on its last line
#   tools/windows/toolchain.sh --prefix   prints the prefix when the tool chain is complete, else exits 1
#   tools/windows/toolchain.sh --prebuilt prints the prefix when the tool chain is complete or a prebuilt
#                                         archive of it was unpacked now; else says why in one line and
#                                         exits 1 (nothing is built)
#   tools/windows/toolchain.sh --pack DIR writes the complete prefix as DIR/windows-<hash>.tar.zst with
#                                         its sum beside it (windows-<hash>.tar.zst.sha256)
#
# The prefix lives outside the checkout, in ${XDG_CACHE_HOME:-~/.cache}/pelmora/, named by a hash of the
# source sums and of everything that decides the build (this script's options, the CMake toolchain file
# and ICU's data list), so that a change builds a new prefix and an unchanged one is reused.
# Sources come from PELMORA_WINDOWS_SOURCES, by default ../shared/vendor/windows beside the checkout;
# without that folder they are downloaded from the addresses in sources.txt. Either way SHA256SUMS checks
# them. Takes about two hours on two cores the first time (README, "Building for Windows").
#
# A prebuilt prefix is taken instead of building when one is at hand: windows-<hash>.tar.zst (a tar of the
# folder windows-<hash>/, compressed with zstd) with windows-<hash>.tar.zst.sha256 beside it, in
# PELMORA_WINDOWS_PREBUILT, by default ../shared/cache/windows beside the checkout. Only an archive of the
# same hash whose sum matches is used; the absolute paths that the prefix keeps in its text files (qt-cmake,
# target_qt.conf, the CMake and pkg-config files) are rewritten to where it is unpacked.
set -euo pipefail
# All of it in one compound command, read whole before it runs: the script may be edited while a long
# build runs it.
{
top=$(cd "$(dirname "$0")/../.." && pwd)
here=$top/tools/windows
cache=${XDG_CACHE_HOME:-$HOME/.cache}/pelmora
jobs=${PELMORA_JOBS:-$(nproc)}

say() { printf '== [%d:%02d] %s\n' $((SECONDS / 3600)) $((SECONDS % 3600 / 60)) "$*"; }

# What decides the build. Changing a line here changes the prefix's name.
triple=x86_64-w64-mingw32
# Optimised for size: smaller libraries to ship, and quicker to compile than -O2/-O3.
qt_common=(-G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel -DBUILD_SHARED_LIBS=ON -DQT_BUILD_EXAMPLES=OFF
           -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF)
qtbase_options=(-DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
    -DQT_QMAKE_TARGET_MKSPEC=win32-g++
    # The program is Qt Gui, Network and Quick: no widgets, SQL, printing, D-Bus or test library.
    -DFEATURE_widgets=OFF -DFEATURE_sql=OFF -DFEATURE_printsupport=OFF -DFEATURE_dbus=OFF
    -DFEATURE_testlib=OFF -DFEATURE_concurrent=OFF
    # Debian's qtbase source leaves out the wintab copy that tablet events need.
    -DFEATURE_tabletevent=OFF
    # TLS stays (Schannel): with the ssl feature off Qt 6.4.2 still builds its Schannel plug-in, which
    # then does not compile.
    # Direct2D stays: Qt 6.4.2's DirectWrite font engines, which the platform plug-in links, need it.
    -DFEATURE_vulkan=OFF -DFEATURE_icu=OFF -DINPUT_openssl=no
    -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_ico=ON -DFEATURE_freetype=OFF -DFEATURE_fontconfig=OFF)
qtdeclarative_options=(
    -DFEATURE_qml_debug=OFF -DFEATURE_qml_profiler=OFF -DFEATURE_qml_preview=OFF
    -DFEATURE_quick_designer=OFF -DFEATURE_quick_particles=OFF -DFEATURE_quick_sprite=OFF
    -DFEATURE_qml_xmllistmodel=OFF -DFEATURE_qml_xml_http_request=OFF -DFEATURE_qml_devtools=OFF)
# Folders of qtdeclarative left out of the build: modules the program never imports (Qt Quick Dialogs,
# the native styles, Qt Labs, the QML tooling), the linter's plug-ins, which need the development
# tools' libraries, Controls' styles but Basic and Material (Qt 6.4 has no switches for them), and the
# QML runtime's programs for Windows (qml.exe, qmlscene.exe, qmltime.exe, qmlplugindump.exe).
qtdeclarative_unused=(src/CMakeLists.txt:quickdialogs2 src/CMakeLists.txt:quicknativestyle
    src/CMakeLists.txt:labs src/plugins/CMakeLists.txt:qmllint src/imports/CMakeLists.txt:tooling
    src/quickcontrols2/CMakeLists.txt:fusion src/quickcontrols2/CMakeLists.txt:imagine
    src/quickcontrols2/CMakeLists.txt:universal src/quickcontrols2/CMakeLists.txt:windows
    tools/CMakeLists.txt:qml tools/CMakeLists.txt:qmlscene tools/CMakeLists.txt:qmltime
    tools/CMakeLists.txt:qmlplugindump)
qtsvg_options=()
qcoro_options=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DUSE_QT_VERSION=6 -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF
    -DQCORO_BUILD_EXAMPLES=OFF -DQCORO_WITH_QTDBUS=OFF -DQCORO_WITH_QTWEBSOCKETS=OFF -DQCORO_WITH_QML=OFF
    -DQCORO_WITH_QUICK=OFF -DQCORO_WITH_QTNETWORK=ON)
icu_options=(--enable-shared --disable-static --disable-tests --disable-samples --disable-extras
    --disable-tools --disable-icuio --disable-layoutex --with-data-packaging=library)

# The prefix's name. The compiler's version is part of it, so it is worked out after the packages are
# installed when building (without the compiler, no tool chain can be complete anyway).
locate_prefix() {
    key=$( { cat "$here/SHA256SUMS" "$here/mingw-w64.cmake" "$here/icu-data.txt"
             printf '%s\n' "$triple" "$($triple-g++-posix --version 2>/dev/null | head -n 1)" \
                 "${qt_common[@]}" "${qtbase_options[@]}" -- "${qtdeclarative_options[@]}" "${qtdeclarative_unused[@]}" -- \
                 "${qtsvg_options[@]}" -- "${qcoro_options[@]}" -- "${icu_options[@]}"; } | sha256sum | cut -c1-12)
    prefix=$cache/windows-$key
    work=$cache/windows-$key.build
    stamps=$work/stamps
    # Inside the prefix, so that an unpacked prefix is complete without a work folder beside it; a
    # source build made before this mark existed has only its stamp.
    complete_mark=$prefix/.pelmora-complete
}
is_complete() { [ -e "$complete_mark" ] || [ -e "$stamps/complete" ]; }

prebuilt=${PELMORA_WINDOWS_PREBUILT:-$top/../shared/cache/windows}
# Unpacks the prebuilt archive of this hash when there is one and its sum matches. Says in one line on
# standard error why not otherwise, and fails.
take_prebuilt() {
    local name=windows-$key archive=$prebuilt/windows-$key.tar.zst
    if [ ! -e "$archive" ] || [ ! -e "$archive.sha256" ]; then
        local others=("$prebuilt"/windows-*.tar.zst)
        if [ -e "${others[0]}" ]; then
            echo "No prebuilt Windows tool chain for these options (hash $key) in $prebuilt: it holds $(basename -a "${others[@]}" | tr '\n' ' ')" >&2
        else
            echo "No prebuilt Windows tool chain in $prebuilt" >&2
        fi
        return 1
    fi
    local expected actual
    expected=$(cut -d' ' -f1 "$archive.sha256")
    actual=$(sha256sum <"$archive" | cut -d' ' -f1)
    if [ "$expected" != "$actual" ]; then
        echo "The prebuilt Windows tool chain $archive does not match its sum: not used" >&2
        return 1
    fi
    say "unpacking the prebuilt tool chain $archive" >&2
    mkdir -p "$cache"
    local unpack
    unpack=$(mktemp -d "$cache/.$name.unpack.XXXXXX")
    # A half-unpacked folder never takes the prefix's name: it is moved there whole.
    trap 'rm -rf "$unpack"' EXIT
    zstd -dcq "$archive" | tar -x -C "$unpack"
    if [ ! -d "$unpack/$name" ]; then
        echo "The prebuilt Windows tool chain $archive holds no folder $name: not used" >&2
        return 1
    fi
    # The folder it was built in, as the pkg-config file this script writes names it.
    local built
    built=$(sed -n 's/^prefix=//p' "$unpack/$name/lib/pkgconfig/qrcodegencpp.pc")
    if [ -n "$built" ] && [ "$built" != "$prefix" ]; then
        say "rewriting $built to $prefix" >&2
        grep -rlIF --null "$built" "$unpack/$name" | xargs -0 -r sed -i "s|$built|$prefix|g"
    fi
    rm -rf "$prefix"
    mv "$unpack/$name" "$prefix"
    rm -rf "$unpack"
    trap - EXIT
    touch "$complete_mark"
    say "tool chain complete (prebuilt)" >&2
}

case "${1:-}" in
    --prefix)
        locate_prefix
        is_complete || exit 1
        printf '%s\n' "$prefix"
        exit 0 ;;
    --prebuilt)
        # Without the compiler no hash can match: install the packages only when there is an archive.
        if ! compgen -G "$prebuilt/windows-*.tar.zst" >/dev/null; then
            locate_prefix
            is_complete && { printf '%s\n' "$prefix"; exit 0; }
            echo "No prebuilt Windows tool chain in $prebuilt" >&2
            exit 1
        fi
        . "$top/tools/lib/packages.sh"
        pelmora_ensure_packages "$top/tools/packages/windows-build.txt" "$top/tools/packages/windows.txt" >&2
        locate_prefix
        is_complete || take_prebuilt || exit 1
        printf '%s\n' "$prefix"
        exit 0 ;;
    --pack)
        [ -n "${2:-}" ] || { echo "usage: $0 --pack DIR" >&2; exit 2; }
        locate_prefix
        if ! is_complete; then
            echo "The Windows tool chain $prefix is not complete: nothing to pack" >&2
            exit 1
        fi
        mkdir -p "$2"
        out=$(cd "$2" && pwd)/windows-$key.tar.zst
        say "packing $prefix into $out"
        tar -C "$cache" --exclude="windows-$key/.pelmora-complete" -cf - "windows-$key" | zstd -19 -T0 -q -f -o "$out"
        (cd "$(dirname "$out")" && sha256sum "$(basename "$out")" >"$(basename "$out").sha256")
        say "$(cat "$out.sha256")"
        exit 0 ;;
    "") ;;
    *)
        echo "usage: $0 [--prefix | --prebuilt | --pack DIR]" >&2
        exit 2 ;;
esac

. "$top/tools/lib/packages.sh"
pelmora_ensure_packages "$top/tools/packages/windows-build.txt" "$top/tools/packages/windows.txt"
locate_prefix
if is_complete || take_prebuilt; then
    say "tool chain complete"
    printf '%s\n' "$prefix"
    exit 0
fi
say "building from source"

mkdir -p "$stamps" "$work/src"
done_step() { [ -e "$stamps/$1" ]; }
mark_done() { touch "$stamps/$1"; }

# Every compiler call goes through ccache; paths below the work folder are hashed relative to it.
export CCACHE_BASEDIR=$work
export CCACHE_NOHASHDIR=1
export PELMORA_WINDOWS_PREFIX=$prefix
toolchain_file=$here/mingw-w64.cmake
launchers=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

say "tool chain prefix: $prefix"
say "work folder: $work"

# --- Sources -------------------------------------------------------------------------------------
sources=${PELMORA_WINDOWS_SOURCES:-$top/../shared/vendor/windows}
if ! done_step sources; then
    if [ ! -d "$sources" ]; then
        sources=$cache/sources
        mkdir -p "$sources"
        while read -r file url; do
            case "$file" in ''|'#'*) continue ;; esac
            [ -s "$sources/$file" ] && continue
            say "downloading $file"
            curl -fL --retry 3 -o "$sources/$file.part" "$url"
            mv "$sources/$file.part" "$sources/$file"
        done <"$here/sources.txt"
    fi
    say "checking the sources in $sources"
    (cd "$sources" && sha256sum --quiet -c "$here/SHA256SUMS")
    for archive in qtbase-everywhere-src-6.4.2.tar.xz qtdeclarative-everywhere-src-6.4.2.tar.xz \
                   qtsvg-everywhere-src-6.4.2.tar.xz icu4c-72_1-src.tar.gz qcoro-0.8.0.tar.gz \
                   QR-Code-generator-1.8.0.tar.gz; do
        say "unpacking $archive"
        tar -xf "$sources/$archive" -C "$work/src"
    done
    mark_done sources
fi
src=$work/src

# --- qrcodegen: one source file; a static library and a pkg-config file as Debian's package has ----
if ! done_step qrcodegen.installed; then
    say "building qrcodegen"
    mkdir -p "$work/qrcodegen" "$prefix/include/qrcodegen" "$prefix/lib/pkgconfig"
    ccache "$triple-g++-posix" -O2 -std=c++17 -c "$src/QR-Code-generator-1.8.0/cpp/qrcodegen.cpp" \
        -o "$work/qrcodegen/qrcodegen.o"
    rm -f "$prefix/lib/libqrcodegencpp.a"
    "$triple-ar" rcs "$prefix/lib/libqrcodegencpp.a" "$work/qrcodegen/qrcodegen.o"
    cp "$src/QR-Code-generator-1.8.0/cpp/qrcodegen.hpp" "$prefix/include/qrcodegen/"
    cat >"$prefix/lib/pkgconfig/qrcodegencpp.pc" <<EOF
prefix=$prefix
Name: qrcodegencpp
Description: QR Code generator library (C++)
Version: 1.8.0
Cflags: -I\${prefix}/include/qrcodegen
Libs: -L\${prefix}/lib -lqrcodegencpp
EOF
    mark_done qrcodegen.installed
fi

# --- ICU: plural rules only ----------------------------------------------------------------------
# ICU's source comes with its data prebuilt as one archive; keep the items the program reads
# (icu-data.txt) and build ICU with that. It needs no Qt, so it comes first.
if ! done_step icu.installed; then
    icu_src=$src/icu/source
    if ! done_step icu.data; then
        say "filtering ICU's data down to $(grep -cv '^\(#\|$\)' "$here/icu-data.txt") items"
        dat=$icu_src/data/in/icudt72l.dat
        # icupkg reads only files named *.dat: the whole archive is kept aside under its own name.
        full=$work/icu-full/icudt72l.dat
        mkdir -p "$work/icu-full"
        [ -e "$full" ] || mv "$dat" "$full"
        icupkg -l "$full" | sort >"$work/icu-all.txt"
        grep -v '^\(#\|$\)' "$here/icu-data.txt" | sort >"$work/icu-keep.txt"
        comm -23 "$work/icu-all.txt" "$work/icu-keep.txt" >"$work/icu-remove.txt"
        icupkg -r "$work/icu-remove.txt" "$full" "$dat"
        mark_done icu.data
    fi
    if ! done_step icu.host; then
        # A cross build of ICU runs ICU's own tools on this machine to package the data. Debian's
        # icu-devtools are those tools at the same version, so they stand in for a second, native build
        # of ICU: the folder that --with-cross-build names holds just the settings pointing at them.
        host_version=$(dpkg-query -W -f='${Version}' icu-devtools)
        case "$host_version" in
            72.1-*) ;;
            *) echo "ICU 72.1's tools are needed to package the data; icu-devtools is $host_version" >&2
               exit 1 ;;
        esac
        say "using Debian's ICU $host_version tools to package the data"
        host=$work/icu-host
        mkdir -p "$host/config" "$host/bin" "$host/lib"
        for tool in $(dpkg -L icu-devtools | grep '/s\?bin/'); do
            ln -sf "$tool" "$host/bin/"
        done
        printf '%s\n' CROSS_ICU_VERSION=72.1 TOOLEXEEXT= 'TOOLBINDIR=$(cross_buildroot)/bin' \
            'TOOLLIBDIR=$(cross_buildroot)/lib' INVOKE= PKGDATA_INVOKE= >"$host/config/icucross.mk"
        # The current folder as this machine's make sees it (the MinGW settings would ask cmd.exe).
        printf '%s\n' "CURR_FULL_DIR?=\$(shell pwd | sed 's/ /\\\\ /g')" >"$host/config/icucross.inc"
        mark_done icu.host
    fi
    say "building ICU for Windows"
    mkdir -p "$work/icu-windows"
    (cd "$work/icu-windows" &&
        { [ -e Makefile ] || CC="ccache $triple-gcc-posix" CXX="ccache $triple-g++-posix" \
            "$icu_src/configure" --host="$triple" --with-cross-build="$work/icu-host" --prefix="$prefix" \
            "${icu_options[@]}"; } &&
        make -j"$jobs" && make install)
    mark_done icu.installed
fi

# --- Qt ------------------------------------------------------------------------------------------
# Configures once, builds (ninja resumes where an interrupted build stopped), installs.
cmake_step() {
    local name=$1 source=$2 configure=("${@:3}")
    done_step "$name.installed" && return 0
    if ! done_step "$name.configured"; then
        say "configuring $name"
        "${configure[@]}" -S "$source" -B "$work/$name" "${launchers[@]}" -DCMAKE_INSTALL_PREFIX="$prefix"
        mark_done "$name.configured"
    fi
    say "building $name"
    cmake --build "$work/$name" --parallel "$jobs"
    say "installing $name"
    cmake --install "$work/$name"
    mark_done "$name.installed"
}

cmake_step qtbase "$src/qtbase-everywhere-src-6.4.2" \
    cmake -DCMAKE_TOOLCHAIN_FILE="$toolchain_file" "${qt_common[@]}" "${qtbase_options[@]}"
qt_cmake=("$prefix/bin/qt-cmake" -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake)
cmake_step qtsvg "$src/qtsvg-everywhere-src-6.4.2" "${qt_cmake[@]}" "${qt_common[@]}" "${qtsvg_options[@]}"
if ! done_step qtdeclarative.trimmed; then
    for entry in "${qtdeclarative_unused[@]}"; do
        say "leaving ${entry#*:} out of qtdeclarative"
        sed -i "s|^\( *\)add_subdirectory(${entry#*:})|\1# left out for Pelmora: &|" \
            "$src/qtdeclarative-everywhere-src-6.4.2/${entry%%:*}"
    done
    mark_done qtdeclarative.trimmed
fi
cmake_step qtdeclarative "$src/qtdeclarative-everywhere-src-6.4.2" \
    "${qt_cmake[@]}" "${qt_common[@]}" "${qtdeclarative_options[@]}"

# --- QCoro ---------------------------------------------------------------------------------------
cmake_step qcoro "$src/qcoro-0.8.0" "${qt_cmake[@]}" "${qcoro_options[@]}"

# --- Licences of what the Windows package ships ------------------------------------------------
say "gathering the licences"
licences=$prefix/share/pelmora-licences
mkdir -p "$licences"
qtbase=$src/qtbase-everywhere-src-6.4.2
# Qt is shipped under the LGPL 3 (Debian's qtbase source keeps only the commercial text in LICENSES/;
# qtdeclarative's folder has the same open-source texts).
for file in LGPL-3.0-only.txt GPL-3.0-only.txt; do
    cp "$src/qtdeclarative-everywhere-src-6.4.2/LICENSES/$file" "$licences/Qt-$file"
done
cp "$qtbase/src/3rdparty/zlib/LICENSE" "$licences/zlib-LICENSE.txt"
cp "$qtbase/src/3rdparty/harfbuzz-ng/COPYING" "$licences/HarfBuzz-COPYING.txt"
cp "$qtbase/src/3rdparty/pcre2/LICENCE" "$licences/PCRE2-LICENCE.txt"
cp "$qtbase/src/3rdparty/libpng/LICENSE" "$licences/libpng-LICENSE.txt"
cp "$qtbase/src/3rdparty/double-conversion/LICENSE" "$licences/double-conversion-LICENSE.txt"
cp "$src/icu/LICENSE" "$licences/ICU-LICENSE.txt"
cp "$src/qcoro-0.8.0/LICENSES/MIT.txt" "$licences/QCoro-MIT.txt"
cp "$src/QR-Code-generator-1.8.0/Readme.markdown" "$licences/qrcodegen-Readme.txt"
# MinGW's run time: the GCC libraries (GPL with the GCC Runtime Library Exception) and winpthreads.
cp /usr/share/doc/gcc-mingw-w64-base/copyright "$licences/MinGW-GCC-copyright.txt"
cp /usr/share/doc/mingw-w64-common/copyright "$licences/MinGW-w64-copyright.txt"

touch "$stamps/complete" "$complete_mark"
say "tool chain complete"
printf '%s\n' "$prefix"
exit 0
}
