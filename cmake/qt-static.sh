# The static Qt builds of the other platforms, shared by cmake/qt-windows.sh and cmake/qt-wasm.sh:
# the command line, the keyed cache folder with its lock, archives to and from it, and Debian's
# source fetched and built into a scratch folder that is renamed into place. Sourced by them after
# they set: flavour (the word in the folder's name), described (" for …" in messages), make_target
# (the Makefile's target that builds it), options (Qt's configure options), toolchain,
# host_cmake, build_options (for `cmake --build`), key_inputs (a function printing what else the
# key covers) and before_configure (a function run in the scratch folder before configure).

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

debian_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
qt_version=${debian_version%%+*}
# Without the packages key_inputs names the key is still computed, but fits no Qt that could be
# used.
key=$( { echo "$debian_version"; printf '%s\n' "${options[@]}"; key_inputs; } |
       sha256sum | cut -c1-12)
name=qt-$qt_version-$flavour-$key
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
        echo "no Qt for key $key in $cache_root to pack: make $make_target first" >&2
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
             "(make $make_target-archive OUT=$name.tar.xz on a machine with that Qt)" >&2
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
    echo "Static Qt$described, key $key taken from $archive" >&2
    echo "$prefix"
    exit 0
fi

# Source, build and staged install live in one scratch folder beside the prefix, so that the
# finished prefix appears in one rename, and all of it goes when this script ends.
scratch=$(mktemp -d "$cache_root/.build-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
echo "Building static Qt $qt_version$described in $prefix (log: $log)" >&2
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
before_configure

mkdir -p "$scratch/build"
cd "$scratch/build"
if ! "$qt_source/configure" -prefix "$prefix" "${options[@]}" -- -G Ninja \
        "-DCMAKE_TOOLCHAIN_FILE=$toolchain" "-DQT_HOST_PATH_CMAKE_DIR=$host_cmake" >>"$log" 2>&1 ||
   ! cmake --build . "${build_options[@]}" >>"$log" 2>&1 ||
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
