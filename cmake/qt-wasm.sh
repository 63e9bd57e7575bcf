#!/usr/bin/env bash
# Builds Qt base statically for WebAssembly (Debian's emscripten) from Debian's own source package,
# the same Qt version as the installed qt6-base-dev, whose host tools (moc, uic, rcc) it uses. The
# result is kept in a cache outside the source tree and built again only when its key changes:
# the Qt version, the configure options, the toolchain file and the versions of emscripten and
# the clang/LLVM and binaryen it drives.
#
# Usage: cmake/qt-wasm.sh                   the Qt in the cache, built first when missing
#        cmake/qt-wasm.sh --from FILE       the same, taken from a prepared archive when missing
#        cmake/qt-wasm.sh --archive FILE    packs the cached Qt into FILE, its checksum beside it
#        cmake/qt-wasm.sh --archive-name    the name an archive of the current key has
# Prints the Qt prefix (or the name asked for) as the last line of its output (all else goes to
# stderr). The cache root is ${XDG_CACHE_HOME:-~/.cache}/tavelin2; the build's full log is left
# beside the prefix.
#
# An archive is the prefix folder packed from inside the cache root, named after it
# (qt-<version>-wasm-<key>.tar.xz), with a SHA256SUMS file beside it that holds its checksum.
# Its key must be the current one: Qt's build cannot be checked in any other way.
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/.." && pwd)
toolchain=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
host_cmake=/usr/lib/x86_64-linux-gnu/cmake

# What the program needs and no more: Core, Gui, Widgets, PrintSupport and Test. OpenGL stays
# on: the browser platform plug-in draws its windows through WebGL. No threads: a browser gives
# them only to pages served with cross-origin isolation, which a school's web server may not do.
options=(-static -release -xplatform wasm-emscripten -qt-host-path /usr
         -nomake examples -nomake tests -no-dbus -no-pkg-config
         -qt-zlib -qt-libpng -no-libjpeg -qt-freetype -qt-harfbuzz -qt-pcre
         -no-feature-network -no-feature-sql -no-feature-xml -no-feature-concurrent)

flavour=wasm
described=" for WebAssembly"
make_target=wasm-qt
build_options=()
# emscripten's packages say which build of it, and of the compiler it drives, is in use.
key_inputs() {
    cat "$toolchain" 2>/dev/null
    dpkg-query -W emscripten clang-14 lld-14 llvm-14 binaryen 2>/dev/null || true
}
# Qt's configure looks for an Emscripten SDK folder; Debian installs emscripten without one. A
# stand-in holding only the SDK's configuration file and a link to Debian's emcc satisfies it.
# emcc's JavaScript optimizer needs acorn, which Debian installs outside a node of another origin's
# search path. CMAKE_BUILD_PARALLEL_LEVEL, when set, limits the build's jobs.
before_configure() {
    mkdir -p "$scratch/emsdk/emscripten"
    ln -s /usr/bin/emcc "$scratch/emsdk/emscripten/emcc"
    echo "EMSCRIPTEN_ROOT = 'emscripten'" >"$scratch/emsdk/.emscripten"
    export EMSDK=$scratch/emsdk
    export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
}
source "$source_dir/cmake/qt-static.sh"
