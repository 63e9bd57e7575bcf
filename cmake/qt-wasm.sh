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

mode=build
archive=
case "${1:-}" in
    "") ;;
    --from | --archive)
        [ $# -eq 2 ] && [ -n "$2" ] || { echo "usage: $0 $1 FILE" >&2; exit 2; }
        mode=${1#--}
        archive=$2
        ;;
    --archive-name) mode=name ;;
    *) echo "usage: $0 [--from FILE | --archive FILE | --archive-name]" >&2; exit 2 ;;
esac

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

debian_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
qt_version=${debian_version%%+*}
# emscripten's packages say which build of it, and of the compiler it drives, is in use. Without
# them the key is still computed, but fits no Qt that could be used.
key=$( { echo "$debian_version"; printf '%s\n' "${options[@]}"; cat "$toolchain" 2>/dev/null
         dpkg-query -W emscripten clang-14 lld-14 llvm-14 binaryen 2>/dev/null || true; } |
       sha256sum | cut -c1-12)
name=qt-$qt_version-wasm-$key
cache_root=${XDG_CACHE_HOME:-$HOME/.cache}/tavelin2
prefix=$cache_root/$name
log=$prefix.log

if [ "$mode" = name ]; then
    echo "$name.tar.xz"
    exit 0
fi

mkdir -p "$cache_root"
# One build or unpacking at a time; a second caller waits and then finds the prefix in place.
exec 9>"$cache_root/.lock"
flock 9
complete() { [ -f "$1/lib/cmake/Qt6/qt.toolchain.cmake" ]; }

if [ "$mode" = archive ]; then
    if ! complete "$prefix"; then
        echo "no Qt for key $key in $cache_root to pack: make wasm-qt first" >&2
        exit 1
    fi
    # FILE may be a folder; a file of another name becomes the name the key asks for.
    if [ -d "$archive" ] || [ "${archive%/}" != "$archive" ]; then
        mkdir -p "$archive"
        out_dir=$(cd "$archive" && pwd)
    else
        out_dir=$(cd "$(dirname "$archive")" && pwd)
        [ "$(basename "$archive")" = "$name.tar.xz" ] ||
            echo "the archive is named after its key: $out_dir/$name.tar.xz" >&2
    fi
    out=$out_dir/$name.tar.xz
    tmp=$(mktemp "$out.XXXXXX")
    trap 'rm -f "$tmp"' EXIT
    tar -C "$cache_root" -cJf "$tmp" "$name"
    mv "$tmp" "$out"
    sums=$out_dir/SHA256SUMS
    { [ -f "$sums" ] && grep -v "  $name.tar.xz\$" "$sums" || true
      (cd "$out_dir" && sha256sum "$name.tar.xz"); } >"$sums.new"
    mv "$sums.new" "$sums"
    echo "$out"
    exit 0
fi

if complete "$prefix"; then
    echo "$prefix"
    exit 0
fi

if [ "$mode" = from ]; then
    given=$(basename "$archive")
    if [ "$given" != "$name.tar.xz" ]; then
        given_key=${given%.tar.xz}
        given_key=${given_key##*-}
        echo "$given is the Qt for key $given_key, but this machine's key is $key" \
             "(make wasm-qt-archive OUT=$name.tar.xz on a machine with that Qt)" >&2
        exit 1
    fi
    sums=$(dirname "$archive")/SHA256SUMS
    expected=$(awk -v n="$given" '$2 == n || $2 == "*" n { print $1; exit }' "$sums" 2>/dev/null || true)
    if [ -z "$expected" ]; then
        echo "$sums has no checksum for $given" >&2
        exit 1
    fi
    actual=$(sha256sum <"$archive" | cut -d' ' -f1)
    if [ "$actual" != "$expected" ]; then
        echo "$given does not match its checksum in $sums: refused" >&2
        exit 1
    fi
    # Unpacked beside the cache and renamed into place: never a half-written prefix.
    scratch=$(mktemp -d "$cache_root/.unpack-XXXXXX")
    trap 'rm -rf "$scratch"' EXIT
    tar -C "$scratch" -xJf "$archive"
    if ! complete "$scratch/$name"; then
        echo "$given holds no Qt folder $name" >&2
        exit 1
    fi
    mv "$scratch/$name" "$prefix"
    echo "Static Qt for WebAssembly, key $key taken from $archive" >&2
    echo "$prefix"
    exit 0
fi

# Source, build and staged install live in one scratch folder beside the prefix, so that the
# finished prefix appears in one rename, and all of it goes when this script ends.
scratch=$(mktemp -d "$cache_root/.build-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
echo "Building static Qt $qt_version for WebAssembly in $prefix (log: $log)" >&2
SECONDS=0

# Debian's source package, fetched through a private list and private apt state: the system's
# sources and package lists stay as they are. apt checks the archive's signature and the files'
# checksums as for any package. The archive is the one the installed qt6-base-dev came from.
origin=$(apt-cache policy qt6-base-dev |
         awk -v v="$debian_version" '$1 == "***" && $2 == v { found = 1; next }
                                     found && $2 ~ /^https?:/ { print $2, $3; exit }')
if [ -z "$origin" ]; then
    echo "no archive offers qt6-base-dev $debian_version" >&2
    exit 1
fi
read -r uri suite_component <<<"$origin"
# apt's own folders and the download go to a temporary folder, where root's apt can hand the
# download to its unprivileged _apt user (the cache may lie in a home only root can enter).
apt_dir=$(mktemp -d)
trap 'rm -rf "$scratch" "$apt_dir"' EXIT
mkdir -p "$apt_dir/sources" "$apt_dir/lists/partial" "$apt_dir/download" "$scratch/source"
cat >"$apt_dir/sources/qt-source.sources" <<EOF
Types: deb-src
URIs: $uri
Suites: ${suite_component%%/*}
Components: ${suite_component#*/}
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
if [ "$(id -u)" = 0 ] && id _apt >/dev/null 2>&1; then
    chmod 755 "$apt_dir"
    chown -R _apt "$apt_dir/lists" "$apt_dir/download"
fi
apt=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt_dir/sources"
     -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache=)
{
    apt-get "${apt[@]}" update
    (cd "$apt_dir/download" && apt-get "${apt[@]}" source --download-only "qt6-base=$debian_version")
} >"$log" 2>&1 || { tail -20 "$log" >&2; exit 1; }
tar -xf "$apt_dir"/download/qt6-base_*.orig.tar.xz -C "$scratch/source"
qt_source=$(find "$scratch/source" -mindepth 1 -maxdepth 1 -type d -name 'qtbase-*')

# Qt's configure looks for an Emscripten SDK folder; Debian installs emscripten without one. A
# stand-in holding only the SDK's configuration file and a link to Debian's emcc satisfies it.
# emcc's JavaScript optimizer needs acorn, which Debian installs outside a node of another origin's
# search path.
mkdir -p "$scratch/emsdk/emscripten"
ln -s /usr/bin/emcc "$scratch/emsdk/emscripten/emcc"
echo "EMSCRIPTEN_ROOT = 'emscripten'" >"$scratch/emsdk/.emscripten"
export EMSDK=$scratch/emsdk
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

mkdir -p "$scratch/build"
cd "$scratch/build"
# CMAKE_BUILD_PARALLEL_LEVEL, when set, limits the build's jobs.
if ! "$qt_source/configure" -prefix "$prefix" "${options[@]}" -- -G Ninja \
        "-DCMAKE_TOOLCHAIN_FILE=$toolchain" "-DQT_HOST_PATH_CMAKE_DIR=$host_cmake" >>"$log" 2>&1 ||
   ! cmake --build . >>"$log" 2>&1 ||
   ! DESTDIR=$scratch/stage cmake --install . >>"$log" 2>&1; then
    tail -40 "$log" >&2
    echo "the static Qt build failed; the whole log is $log" >&2
    exit 1
fi
cd /
mv "$scratch/stage$prefix" "$prefix"
# The second line of `times`: the processor time of everything this script started.
times >"$scratch/times"
read -r cpu_user cpu_system < <(tail -1 "$scratch/times")
echo "Static Qt built in $((SECONDS / 60)) min $((SECONDS % 60)) s of wall time" \
     "(processor: $cpu_user user, $cpu_system system), $(du -sh "$prefix" | cut -f1)" >&2
echo "$prefix"
