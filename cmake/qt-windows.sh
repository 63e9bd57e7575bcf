#!/usr/bin/env bash
# Builds Qt base statically for 64-bit Windows (MinGW-w64) from Debian's own source package, the
# same Qt version as the installed qt6-base-dev, whose host tools (moc, uic, rcc) it uses. The
# result is kept in a cache outside the source tree and built again only when its key changes:
# the Qt version, the configure options, the toolchain file and the compiler's version.
#
# Usage: cmake/qt-windows.sh                   the Qt in the cache, built first when missing
#        cmake/qt-windows.sh --from FILE       the same, taken from a prepared archive when missing
#        cmake/qt-windows.sh --archive FILE    packs the cached Qt into FILE, its checksum beside it
#        cmake/qt-windows.sh --archive-name    the name an archive of the current key has
# Prints the Qt prefix (or the name asked for) as the last line of its output (all else goes to
# stderr). The cache root is ${XDG_CACHE_HOME:-~/.cache}/tavelin2; the build's full log is left
# beside the prefix.
#
# An archive is the prefix folder packed from inside the cache root, named after it
# (qt-<version>-mingw64-<key>.tar.xz), with a SHA256SUMS file beside it that holds its checksum.
# Its key must be the current one: Qt's build cannot be checked in any other way.
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/.." && pwd)
toolchain=$source_dir/cmake/toolchains/x86_64-windows.cmake
host_cmake=/usr/lib/x86_64-linux-gnu/cmake

# What the program needs and no more: Core, Gui, Widgets, Test and the windows, offscreen and
# minimal platform plug-ins. Debian's source lacks wintab.h, so there is no tablet support; the
# DirectWrite font database needs direct2d, so that stays in.
options=(-static -release -xplatform win32-g++ -qt-host-path /usr
         -nomake examples -nomake tests -no-opengl -no-dbus -no-pkg-config
         -qt-zlib -qt-libpng -no-libjpeg -qt-freetype -qt-harfbuzz -qt-pcre
         -no-feature-network -no-feature-sql -no-feature-xml -no-feature-concurrent
         -no-feature-tabletevent)

flavour=mingw64
described=" for MinGW-w64"
make_target=windows-qt
build_options=(--parallel)
# The compiler's own --version says only "12-posix"; its packages say which build it is.
key_inputs() {
    cat "$toolchain"
    dpkg-query -W g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev 2>/dev/null || true
}
before_configure() { :; }
source "$source_dir/cmake/qt-static.sh"
