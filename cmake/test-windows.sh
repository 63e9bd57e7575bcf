#!/usr/bin/env bash
# make test-windows, after make package-windows: the Windows build under Wine.
#  1. The logic's GoogleTest suite, as the x86_64-windows target of make test-platforms.
#  2. Every test of build-windows/ (the window tests and the zoom's arithmetic), each under Wine on
#     an Xvfb display of its own, through CTest; "windows-window: N passed, M failed" counts
#     the test functions of all of them.
#  3. The installer, as a school's software distribution runs it: silently into a fresh Wine
#     prefix, then the installed program is started, found by its window title, measured and
#     photographed (at start, after Start with A = 300 and B = 300, and three steps on), closed,
#     and uninstalled silently; nothing of it may be left.
# Logs and screenshots stay in build-windows/windows-tests/. Exits non-zero when anything fails.
#
# Usage: cmake/test-windows.sh (after make package-windows)
set -uo pipefail

source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=$source_dir/build-windows
out=$build/windows-tests
wine=/usr/lib/wine/wine64
title="Tavelin 2  ; Assemblerbefehle"
client_size=766x525
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
installer=$build/Tavelin2-$version-Setup-x64.exe
status=0
rm -rf "$out"
mkdir -p "$out"

cd "$source_dir"
"$source_dir/cmake/test-platform.sh" x86_64-windows || status=1
platform_result=$(cat build-platforms/x86_64-windows/result)
cmake --build "$build" || exit 1

# One display for everything below, as large as the desktop the zoom tests expect.
Xvfb -displayfd 5 -screen 0 1920x1200x24 -nolisten tcp 5>"$out/display" 2>"$out/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do
    [ -s "$out/display" ] && break
    sleep 0.1
done
export DISPLAY=:$(cat "$out/display")
# No Mono or Gecko (they would be offered in a dialog), and no entries in this machine's own
# menus for what is installed. QtTest writes to stderr, not to the debugger channel; on the
# offscreen platform Qt reads its fonts from this folder.
export WINEDEBUG=-all WINEQT_FORCE_STDERR_LOGGING=1
export WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe=d"
export WINEQT_QPA_FONTDIR='Z:\usr\share\fonts\truetype\liberation2'
finish() {
    for prefix in "$build/wineprefix" "$out/wineprefix"; do
        WINEPREFIX=$prefix /usr/lib/wine/wineserver -k 2>/dev/null
    done
    kill "$xvfb" 2>/dev/null
}
trap finish EXIT

# 2. The tests, one at a time: on the Windows platform, each shows windows that take the focus.
export WINEPREFIX=$build/wineprefix
"$wine" wineboot --init >"$out/wineboot.log" 2>&1
passed=0 failed=0
for test in $(ctest --test-dir "$build" -N | sed -n 's/^ *Test *#[0-9]*: //p'); do
    log=$out/$test.log
    # A test that hangs fails after ten minutes (the slowest takes about 30 s here).
    ctest --test-dir "$build" -R "^$test\$" --timeout 600 --output-on-failure -V >"$log" 2>&1
    result=$?
    # QtTest: "Totals: 7 passed, 0 failed, ..."; GoogleTest: "[  PASSED  ] 7 tests."
    # (CTest repeats a failed test's output: the first totals count.)
    p=$(sed -n 's/.*Totals: \([0-9]*\) passed.*/\1/p; s/.*\[  PASSED  \] \([0-9]*\) tests\?\..*/\1/p' "$log" |
        head -1)
    f=$(sed -n 's/.*Totals: [0-9]* passed, \([0-9]*\) failed.*/\1/p
                s/.*\[  FAILED  \] \([0-9]*\) tests\?, listed below:.*/\1/p' "$log" | head -1)
    p=${p:-0} f=${f:-0}
    if [ "$result" -ne 0 ] && [ "$f" -eq 0 ]; then
        f=1 # ended before its totals
    fi
    echo "$test: $p passed, $f failed"
    [ "$f" -eq 0 ] || grep -E 'FAIL!|Failure|Loc: |\[  FAILED  \]' "$log" | head -20
    passed=$((passed + p)) failed=$((failed + f))
done
window_result="windows-window: $passed passed, $failed failed"
[ "$failed" -eq 0 ] && [ "$passed" -gt 0 ] || status=1

# 3. The installer in a fresh prefix, for the current user and for all users, and what the
# uninstaller leaves: every file outside Windows' own folders and %TEMP%, every registry value
# outside Wine's own settings and the theme manager's state, and the machine's list of installed
# programs. The theme manager keeps the user's display settings there the first time a theme is
# loaded, which a fresh prefix does now and then only after the first snapshot.
export WINEPREFIX=$out/wineprefix
"$wine" wineboot --init >>"$out/wineboot.log" 2>&1
/usr/lib/wine/wineserver -w
snapshot() {
    (cd "$WINEPREFIX/drive_c" && find . ! -path './windows/*' ! -path './users/*/Temp/*' | sort)
    "$wine" reg query 'HKCU\Software' /s | tr -d '\r' |
        awk '/^HKEY/ { own = index($0, "HKEY_CURRENT_USER\\Software\\Wine") == 1 ||
                            index($0, "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\" \
                                      "CurrentVersion\\ThemeManager") == 1 } !own'
    "$wine" reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s | tr -d '\r'
}
windows_folder() {
    "$wine" winepath -u "$("$wine" cmd /c echo "%$1%" | tr -d '\r')$2" | tr -d '\r'
}
installer_result=""
failed_install() {
    installer_result="windows-installer: $1"
    status=1
}
# Page 1 as a user sees it after typing 300 and 300 and pressing Start, and three steps (F10)
# later, for a look beside the same on Linux. The input goes through the X display, as Wine
# takes a user's: the fields are clicked where the stored layout has them in the window.
photograph_page1() {
    local WINDOW X Y WIDTH HEIGHT SCREEN
    eval "$(xdotool search --name "Assemblerbefehle" getwindowgeometry --shell)"
    for field in "103 100" "103 209"; do
        xdotool mousemove $((X + ${field% *})) $((Y + ${field#* })) click 1 key ctrl+a type 300
    done
    xdotool key Return
    sleep 1 # no more than a picture depends on it
    import -window root "$out/installed-page1-300-300.png"
    xdotool key F10 F10 F10
    sleep 1
    import -window root "$out/installed-page1-step3.png"
}
# Installs with the options given, checks the files and the uninstall entry, and when asked,
# starts the program; then uninstalls and compares.
check_install() {
    local mode=$1 folder=$2 start_menu=$3 key=$4 start=$5
    shift 5
    snapshot >"$out/before-$mode.txt"
    if ! timeout 300 "$wine" "$installer" /S "$@" || ! timeout 300 /usr/lib/wine/wineserver -w; then
        failed_install "the installer failed ($mode)"
        return
    fi
    [ -f "$folder/tavelin2_P.exe" ] || { failed_install "nothing in $folder"; return; }
    [ -f "$start_menu/Tavelin 2 – Assemblerbefehle.lnk" ] ||
        failed_install "no Start-menu entry in $start_menu"
    "$wine" reg query "$key" | tr -d '\r' >"$out/uninstall-entry-$mode.txt"
    for value in "DisplayName .*Tavelin 2: Assemblerbefehle" "DisplayVersion .*$version" \
                 "Publisher .*Tavelin-2-Entwickler" "EstimatedSize .*0x[0-9a-f]" \
                 "DisplayIcon .*tavelin2_P.exe" "UninstallString .*Deinstallieren.exe\"$" \
                 "QuietUninstallString .*Deinstallieren.exe\" /S"; do
        grep -q "$value" "$out/uninstall-entry-$mode.txt" ||
            failed_install "the uninstall entry lacks $value ($mode)"
    done
    if [ "$start" = start ]; then
        # Started as the Start-menu entry starts it, found by its title, measured, photographed.
        "$wine" "$folder/tavelin2_P.exe" >"$out/program.log" 2>&1 &
        local program=$!
        size=$("$wine" "$build/find_window.exe" "$title" 60 | tr -d '\r')
        import -window root "$out/installed-program.png"
        photograph_page1
        "$wine" "$build/find_window.exe" "$title" 5 close >/dev/null
        # Closed, the program ends at once; one that does not is ended and counted as failed.
        for _ in $(seq 300); do
            kill -0 "$program" 2>/dev/null || break
            sleep 0.1
        done
        local ended
        if kill -0 "$program" 2>/dev/null; then
            /usr/lib/wine/wineserver -k
            wait "$program"
            ended="still running 30 s after it was closed"
        else
            wait "$program"
            ended="ended with status $?"
        fi
        if [ "$size" != "$client_size" ]; then
            failed_install "the window's client area is '$size', not $client_size"
        elif [ "$ended" != "ended with status 0" ]; then
            failed_install "the program $ended"
        fi
    fi
    # As the list of installed programs runs it, silently.
    timeout 300 "$wine" "$folder/Deinstallieren.exe" /S
    timeout 300 /usr/lib/wine/wineserver -w
    snapshot >"$out/after-$mode.txt"
    if ! diff "$out/before-$mode.txt" "$out/after-$mode.txt" >"$out/left-behind-$mode.txt"; then
        failed_install "the uninstaller left things behind ($mode)"
        cat "$out/left-behind-$mode.txt"
    fi
}
uninstall=Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tavelin2
start_menu=Microsoft\\Windows\\Start\ Menu\\Programs
check_install current-user "$(windows_folder LOCALAPPDATA '\Programs\Tavelin 2')" \
    "$(windows_folder APPDATA "\\$start_menu")" "HKCU\\$uninstall" start
check_install all-users "$(windows_folder ProgramW6432 '\Tavelin 2')" \
    "$(windows_folder ProgramData "\\$start_menu")" "HKLM\\$uninstall" no /AllUsers
[ -n "$installer_result" ] || installer_result="windows-installer: installed for the current \
user and for all users, started ($size), closed, uninstalled, nothing left"

echo
echo "$platform_result"
echo "$installer_result"
echo "$window_result"
exit $status
