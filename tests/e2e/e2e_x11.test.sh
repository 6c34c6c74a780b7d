#!/bin/bash
# End to end in a real X server: the built program started as a user would,
# driven by keystrokes and a window manager's close request. Every step
# waits for the state it needs (a window shown or gone, the focus given, a
# menu open, the program ended), never for a fixed time. Needs Xvfb and
# xdotool (scripts/install-deps).
set -u
BUILD="$1"
PROGRAM="$BUILD/rulivane"
CLOSE="$BUILD/tests/e2e/x11-close-request"
T="$(mktemp -d)"
. "$(dirname "$0")/../support/lib.sh"
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || skip "Xvfb and xdotool are needed"
[ -x "$CLOSE" ] || skip "x11-close-request is not built (libxcb1-dev)"

cleanup() {
    [ -n "${APP:-}" ] && kill "$APP" 2>/dev/null
    kill "$XVFB" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$T"
}
trap cleanup EXIT
start_x_session "$T/xvfb.log"

fills_screen() { # window
    eval "$(xdotool getwindowgeometry --shell "$1")"
    [ "$WIDTH" -ge 1000 ] && [ "$HEIGHT" -ge 600 ]
}
alive() { kill -0 "$APP" 2>/dev/null; }

start_program "$PROGRAM" "$T/app.log" "$T/xvfb.log" "the main window appears"
if [ -n "$MAIN" ]; then
    check "the window fills the screen" wait_for "$WAIT" fills_screen "$MAIN"

    # A second copy refuses to run.
    "$PROGRAM" >"$T/second.log" 2>&1 &
    SECOND=$!
    BOX=$(wait_window '^Duplicate Task$')
    check "a second copy shows the Duplicate Task box" test -n "$BOX"
    if [ -n "$BOX" ]; then
        focus "$BOX"
        xdotool key Return
    fi
    wait_exit "$SECOND"
    check "the second copy ends with status 0" test "$STATUS" = 0

    # F1 opens the help index in the help viewer.
    focus "$MAIN"
    xdotool key F1
    check "F1 opens the help viewer" shown '^Rulivane Help'

    # Alt+- in the Polar dialog is its Lin&-Log button.
    choose "$MAIN" "$APP" t p
    POLAR=$(wait_window '^Polar Parameters$')
    check "Type > Polar... opens the Polar dialog" test -n "$POLAR"
    [ -n "$POLAR" ] && focus "$POLAR" && xdotool key alt+minus
    LINLOG=$(wait_window '^Lin-Log Parameters$')
    check "Alt+- in the Polar dialog opens the Lin-Log dialog" test -n "$LINLOG"
    check "the Polar dialog has gone" wait_gone '^Polar Parameters$'

    if [ -n "$LINLOG" ]; then
        # The main window is disabled under the dialog: its close request is
        # dropped. F1 after it, in the dialog, shows the request was taken
        # and opens the dialog's topic with the dialog still open.
        HELP=$(visible_window '^Rulivane Help')
        [ -n "$HELP" ] && "$CLOSE" "$HELP"
        check "the help viewer closes on its own close request" wait_gone '^Rulivane Help'
        "$CLOSE" "$MAIN"
        focus "$LINLOG"
        xdotool key F1
        check "F1 in the Lin-Log dialog opens the help viewer" shown '^Rulivane Help'
        check "a close request under the dialog leaves the program running" alive
        check "... and the dialog open" shown '^Lin-Log Parameters$'
        focus "$LINLOG"
        xdotool key Escape
        check "Esc then closes the dialog" wait_gone '^Lin-Log Parameters$'
    fi

    # Enabled again, the close box closes, with the exit steps.
    check "the main window is enabled again" alive
    "$CLOSE" "$MAIN"
    wait_exit "$APP"
    APP=""
    check "a close request then ends the program with status 0" test "$STATUS" = 0
    INI="$XDG_CONFIG_HOME/RULIVANE/RULIVANE.INI"
    check "the settings file is written at exit with all 27 keys" \
        test "$(grep -c '=' "$INI" 2>/dev/null)" -eq 27
    check "the help viewer closed with the program" wait_gone '^Rulivane Help'
fi

# File > Exit through the menu's mnemonics.
start_program "$PROGRAM" "$T/app2.log" "$T/xvfb.log" "the program starts again"
if [ -n "$MAIN" ]; then
    choose "$MAIN" "$APP" f x
    wait_exit "$APP"
    APP=""
    check "File > Exit ends the program with status 0" test "$STATUS" = 0
fi

finish
