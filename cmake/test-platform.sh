#!/usr/bin/env bash
# One target of `make test-platforms`: builds the logic library and its GoogleTest suite through
# the target's preset (CMakePresets.json: toolchain and options, build-platforms/TARGET/), runs the
# suite where this machine can (directly, under QEMU's user mode or under Wine), and ends with
# "<target>: N passed, M failed", or with "<target>: built" for a target that is only compiled and
# linked. That last line is also left in build-platforms/TARGET/result. Exits non-zero when
# anything fails.
#
# Usage: cmake/test-platform.sh TARGET
set -uo pipefail

target=$1
source_dir=$(cd "$(dirname "$0")/.." && pwd)
dir=$source_dir/build-platforms/$target
# The tests that run the native instructions against the model, side by side.
crosscheck_suite=NativeAgainstModel

# Tests left out on a target, as a GoogleTest filter; none unless the target says.
left_out=
case $target in
i686-linux)
    run=(qemu-i386 -L /usr/i686-linux-gnu) registers=native
    # qemu-i386 (7.2) never returns from starting a second thread: a program that only starts
    # and joins one spins for ever. The tests that run on threads of their own stay out here;
    # the other targets run them.
    left_out='*OnThreads*' ;;
x86_64-linux-model)
    run=() registers=model ;;
aarch64-linux)
    run=(qemu-aarch64 -L /usr/aarch64-linux-gnu) registers=model ;;
x86_64-windows)
    # A fresh prefix of its own; no Mono or Gecko (they would be offered in a dialog), no
    # display needed for a console program.
    export WINEPREFIX=$dir/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml="
    # Debian's wine64 package keeps its programs out of PATH.
    run=(/usr/lib/wine/wine64) registers=native ;;
i686-windows)
    run=none registers=native ;;
wasm)
    # emcc's optimizer needs acorn, which Debian keeps outside the search path of a node of
    # another origin. A build without threads cannot start one: those tests stay out.
    export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
    run=("$source_dir/cmake/node-run.sh") registers=model left_out='*OnThreads*' ;;
*)
    echo "unknown target $target" >&2
    exit 2 ;;
esac
rm -f "$dir/result"
finish() {
    echo "$1" | tee "$dir/result"
    exit "$2"
}

echo "== $target"
mkdir -p "$dir"
cd "$source_dir"
if ! cmake --preset "$target" >"$dir/configure.log" 2>&1; then
    cat "$dir/configure.log"
    finish "$target: configuring failed" 1
fi
cmake --build --preset "$target" || finish "$target: building failed" 1

# Which register-level code the pages call: their objects refer to tavelin::native:: only when
# the native instructions are in use.
nm=$(sed -n 's/^CMAKE_NM:FILEPATH=//p' "$dir/CMakeCache.txt")
native_calls=$("$nm" -C "$dir/pages/libpages.a" | grep -c ' U tavelin::native::')
if [ "$registers" = native ] && [ "$native_calls" -eq 0 ]; then
    finish "$target: the pages do not call the native register-level code" 1
elif [ "$registers" = model ] && [ "$native_calls" -ne 0 ]; then
    finish "$target: the pages call native register-level code instead of the model" 1
fi
echo "$target: register-level columns on the $registers code"

if [ "${run[*]-}" = none ]; then
    finish "$target: built" 0
fi

binary=$dir/tests/logic_tests
log=$dir/logic_tests.log
[ -f "$binary.exe" ] && binary=$binary.exe
# A suite that hangs ends after 20 minutes (the whole suite takes about 2 under QEMU) and is
# reported as not finished.
filter=()
[ -n "$left_out" ] && filter=(--gtest_filter="-$left_out")
timeout --kill-after=10 1200 "${run[@]}" "$binary" --gtest_color=no "${filter[@]}" 2>&1 |
    tr -d '\r' >"$log"
status=${PIPESTATUS[0]}
if [ -n "${WINEPREFIX-}" ]; then
    /usr/lib/wine/wineserver -w # leaves no Wine process behind
fi
grep -E '^\[  FAILED  \]|Failure$' "$log"

passed=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\?\.$/\1/p' "$log")
failed=$(sed -n 's/^\[  FAILED  \] \([0-9]*\) tests\?, listed below:$/\1/p' "$log")
total=$(sed -n 's/^\[==========\] \([0-9]*\) tests\? from .* ran\..*$/\1/p' "$log")
if [ -z "$total" ] || [ -z "$passed" ]; then
    tail -20 "$log"
    finish "$target: the suite did not finish (exit status $status)" 1
fi
failed=${failed:-0}
crosschecks=$(grep -c "^\[ RUN      \] $crosscheck_suite\." "$log")
if [ "$registers" = native ] && [ "$crosschecks" -eq 0 ]; then
    finish "$target: $passed passed, $failed failed, but no $crosscheck_suite test ran" 1
elif [ "$crosschecks" -ne 0 ]; then
    echo "$target: $crosschecks $crosscheck_suite tests among them"
fi
[ "$status" -eq 0 ] && [ "$failed" -eq 0 ] && [ $((passed + failed)) -eq "$total" ]
outcome=$?
finish "$target: $passed passed, $failed failed${left_out:+ (left out: $left_out)}" $outcome
