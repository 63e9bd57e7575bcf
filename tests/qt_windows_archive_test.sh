#!/usr/bin/env bash
# Taking the Windows build's static Qt from a prepared archive (cmake/qt-windows.sh --from): an
# archive of another key or with a wrong checksum is refused and leaves no Qt in the cache; a
# good one is unpacked whole, and --archive packs it again with its checksum. The archives here
# are small stand-ins of the folder's shape; nothing is built. The browser's Qt
# (cmake/qt-wasm.sh) is taken and packed the same way: the third argument names its script.
# Run as: qt_windows_archive_test.sh <source dir> <scratch dir> [script]
set -uo pipefail
script=$1/cmake/${3:-qt-windows.sh}
work=$2
rm -rf "$work"
mkdir -p "$work/cache" "$work/given"
export XDG_CACHE_HOME=$work/cache
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

name=$("$script" --archive-name) || { echo "FAIL: no archive name"; exit 1; }
folder=${name%.tar.xz}
key=${folder##*-}

# A stand-in of the cached folder, packed as the real archive is: from inside the cache root.
make_archive() { # <folder name> <archive path>
    local stage
    stage=$(mktemp -d "$work/stage-XXXXXX")
    mkdir -p "$stage/$1/lib/cmake/Qt6"
    echo "# stand-in" >"$stage/$1/lib/cmake/Qt6/qt.toolchain.cmake"
    tar -C "$stage" -cJf "$2" "$1"
    rm -rf "$stage"
}
no_qt_in_cache() { # <case>
    local left
    left=$(find "$work/cache/tavelin2" -mindepth 1 -maxdepth 1 ! -name .lock 2>/dev/null)
    [ -z "$left" ] || fail "$1: left in the cache: $left"
}
# Runs --from and expects a refusal whose one line matches <pattern>.
expect_refused() { # <case> <archive> <pattern>
    local said
    if said=$("$script" --from "$2" 2>&1); then
        fail "$1: accepted"
    elif ! grep -qE "$3" <<<"$said"; then
        fail "$1: said '$said', expected /$3/"
    fi
    no_qt_in_cache "$1"
}

# Another key: refused by its name alone, with both keys named.
other=${folder%-*}-0123456789ab.tar.xz
make_archive "${other%.tar.xz}" "$work/given/$other"
(cd "$work/given" && sha256sum "$other" >SHA256SUMS)
expect_refused "other key" "$work/given/$other" "key 0123456789ab, but this machine's key is $key"

# The right name, but not the bytes the checksum was taken of.
make_archive "$folder" "$work/given/$name"
echo "$(printf '0%.0s' {1..64})  $name" >>"$work/given/SHA256SUMS"
expect_refused "bad checksum" "$work/given/$name" "does not match its checksum"

# The right name and no checksum for it.
grep -v "  $name\$" "$work/given/SHA256SUMS" >"$work/given/sums" && mv "$work/given/sums" "$work/given/SHA256SUMS"
expect_refused "no checksum" "$work/given/$name" "has no checksum for $name"

# The right name and checksum, but another folder inside.
make_archive "qt-elsewhere" "$work/given/$name"
(cd "$work/given" && sha256sum "$name" >SHA256SUMS)
expect_refused "wrong folder inside" "$work/given/$name" "holds no Qt folder $folder"

# A good archive: the prefix in place, nothing left beside it.
make_archive "$folder" "$work/given/$name"
(cd "$work/given" && sha256sum "$name" >SHA256SUMS)
prefix=$("$script" --from "$work/given/$name" 2>/dev/null) || fail "good archive: refused"
[ "$prefix" = "$work/cache/tavelin2/$folder" ] || fail "good archive: printed '$prefix'"
[ -f "$prefix/lib/cmake/Qt6/qt.toolchain.cmake" ] || fail "good archive: not unpacked"
left=$(find "$work/cache/tavelin2" -mindepth 1 -maxdepth 1 -name '.unpack-*')
[ -z "$left" ] || fail "good archive: scratch left: $left"
# Once in the cache, the archive is not read again.
rm "$work/given/$name"
[ "$("$script" --from "$work/given/$name" 2>/dev/null)" = "$prefix" ] || fail "cached: not reused"

# Packed again: the archive and a checksum that sha256sum -c accepts.
mkdir -p "$work/out"
echo "deadbeef  other.tar.xz" >"$work/out/SHA256SUMS"
"$script" --archive "$work/out/" >/dev/null 2>&1 || fail "--archive failed"
(cd "$work/out" && grep -q "  other.tar.xz\$" SHA256SUMS && grep "  $name\$" SHA256SUMS | sha256sum -c --quiet) ||
    fail "--archive: checksum missing or wrong, or the other line lost"
tar -tJf "$work/out/$name" | grep -qx "$folder/lib/cmake/Qt6/qt.toolchain.cmake" ||
    fail "--archive: not packed from inside the cache root"

rm -rf "$work"
[ "$failures" = 0 ] || { echo "$failures of the checks above failed"; exit 1; }
