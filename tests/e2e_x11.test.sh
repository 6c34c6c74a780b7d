#!/bin/bash
# End to end in a real X server: the built program started as a user would,
# driven by keystrokes. Needs Xvfb and xdotool (scripts/install-deps).
set -u
BUILD="$1"
PROGRAM="$BUILD/rulivane"
T="$(mktemp -d)"
. "$(dirname "$0")/lib.sh"
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || skip "Xvfb and xdotool are needed"

cleanup() {
    [ -n "${APP:-}" ] && kill "$APP" 2>/dev/null
    kill "$XVFB" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$T"
}
trap cleanup EXIT
start_xvfb "$T/xvfb.log"

export XDG_CONFIG_HOME="$T/config" XDG_RUNTIME_DIR="$T/run" QT_QPA_PLATFORM=xcb
mkdir -m 700 -p "$XDG_RUNTIME_DIR"
unset RULIVANE_HELP_DIR

"$PROGRAM" >"$T/app.log" 2>&1 &
APP=$!
MAIN=$(wait_window '^Rulivane - Generates Blank Graph Paper')
check "the main window appears" test -n "$MAIN" || x_diagnostics "$T/app.log" "$T/xvfb.log"
if [ -n "$MAIN" ]; then
    sleep 0.5
    eval "$(xdotool getwindowgeometry --shell "$MAIN")"
    check "the window fills the screen" test "$WIDTH" -ge 1000 -a "$HEIGHT" -ge 600
    focus "$MAIN"

    # A second copy refuses to run.
    "$PROGRAM" >"$T/second.log" 2>&1 &
    SECOND=$!
    BOX=$(wait_window '^Duplicate Task$')
    check "a second copy shows the Duplicate Task box" test -n "$BOX"
    if [ -n "$BOX" ]; then
        focus "$BOX"
        xdotool key Return
    fi
    for _ in $(seq 50); do kill -0 "$SECOND" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$SECOND" 2>/dev/null
    wait "$SECOND"
    check "the second copy ends with status 0" test $? -eq 0

    # F1 opens the help index in the help viewer.
    focus "$MAIN"
    xdotool key F1
    HELP=$(wait_window '^Rulivane Help')
    check "F1 opens the help viewer" test -n "$HELP"

    # File > Exit through the menu's mnemonics.
    focus "$MAIN"
    xdotool key alt+f
    sleep 0.3
    xdotool key x
    for _ in $(seq 50); do kill -0 "$APP" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$APP" 2>/dev/null; then
        kill -9 "$APP"
        STATUS=timeout
    else
        wait "$APP"
        STATUS=$?
    fi
    APP=""
    check "File > Exit ends the program with status 0" test "$STATUS" = 0
    INI="$XDG_CONFIG_HOME/RULIVANE/RULIVANE.INI"
    check "the settings file is written at exit with all 27 keys" \
        test "$(grep -c '=' "$INI" 2>/dev/null)" -eq 27
    check "the help viewer closed with the program" bash -c "! xdotool search --onlyvisible --name '^Rulivane Help' >/dev/null 2>&1"
fi

finish
