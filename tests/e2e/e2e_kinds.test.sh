#!/bin/bash
# End to end in a real X server: the engine's kinds in the window, driven by
# keystrokes. Type > Dot... opens its dialog; a value typed in the Pitch
# field redraws the preview; OK shows dot paper on the desk; a bad value is
# answered by the error box with the dialog kept open; the kind and its
# value are in [PAPER] after File > Exit and shown again at the next start.
# Every step waits for the state it needs, never for a fixed time. Needs
# Xvfb, xdotool and ImageMagick (scripts/install-deps).
set -u
BUILD="$1"
PROGRAM="$BUILD/rulivane"
T="$(mktemp -d)"
. "$(dirname "$0")/../support/lib.sh"
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || skip "Xvfb and xdotool are needed"
command -v import >/dev/null && command -v compare >/dev/null || skip "ImageMagick is needed"

cleanup() {
    [ -n "${APP:-}" ] && kill "$APP" 2>/dev/null
    kill "$XVFB" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$T"
}
trap cleanup EXIT
start_x_session "$T/xvfb.log"
INI="$XDG_CONFIG_HOME/RULIVANE/RULIVANE.INI"

# The right part of a window as the screen shows it: where a kind's dialog
# has its preview.
preview() { # window, file
    eval "$(xdotool getwindowgeometry --shell "$1")"
    import -window root -crop "$((WIDTH * 2 / 5))x$((HEIGHT * 3 / 4))+$((X + WIDTH * 3 / 5))+$Y" \
        +repage "$2" 2>/dev/null
}
differs() { # file, file
    [ "$(compare -metric AE "$1" "$2" null: 2>&1)" != 0 ]
}
preview_changed() { # window, file before
    preview "$1" "$T/after.png" && differs "$2" "$T/after.png"
}
# The colour of one pixel of a window, as rrggbb.
pixel() { # window, x, y
    eval "$(xdotool getwindowgeometry --shell "$1")"
    import -window root -crop "1x1+$((X + $2))+$((Y + $3))" +repage -depth 8 txt:- 2>/dev/null |
        sed -n 's/.*#\([0-9A-Fa-f]\{6\}\).*/\1/p' | tr 'A-F' 'a-f'
}
desk_shown() { # window
    [ "$(pixel "$1" 5 60)" = 767c84 ]
}

start_program "$PROGRAM" "$T/app.log" "$T/xvfb.log" "the main window appears"
if [ -n "$MAIN" ]; then
    choose "$MAIN" "$APP" t d
    DOT=$(wait_window '^Dot Parameters$')
    check "Type > Dot... opens the Dot dialog" test -n "$DOT"
    if [ -n "$DOT" ]; then
        focus "$DOT"
        wait_for "$WAIT" preview "$DOT" "$T/before.png"
        # The focus is in the first field, Pitch, its text selected.
        xdotool type --delay 50 12mm
        check "typing a pitch redraws the preview" wait_for "$WAIT" preview_changed "$DOT" \
            "$T/before.png"
        xdotool key Return
        check "OK closes the dialog" wait_gone '^Dot Parameters$'
        check "the window shows the sheet on its desk" wait_for "$WAIT" desk_shown "$MAIN"
    fi

    # A pitch without its unit: the error box, and the dialog stays.
    choose "$MAIN" "$APP" t d
    DOT=$(wait_window '^Dot Parameters$')
    if [ -n "$DOT" ]; then
        focus "$DOT"
        xdotool type --delay 50 5
        xdotool key Return
        BOX=$(wait_window '^Data value error!$')
        check "a pitch without its unit is refused with the error box" test -n "$BOX"
        [ -n "$BOX" ] && focus "$BOX" && xdotool key Return
        check "the box closes" wait_gone '^Data value error!$'
        check "the dialog stays open" shown '^Dot Parameters$'
        focus "$DOT"
        xdotool key Escape
        check "Esc closes the dialog" wait_gone '^Dot Parameters$'
    fi

    choose "$MAIN" "$APP" f x
    wait_exit "$APP"
    APP=""
    check "File > Exit ends the program with status 0" test "$STATUS" = 0
    check "the settings keep the kind" grep -qx 'KIND=dot' "$INI"
    check "and its pitch" grep -qx 'PITCH=12mm' "$INI"
fi

start_program "$PROGRAM" "$T/app2.log" "$T/xvfb.log" "the program starts again"
if [ -n "$MAIN" ]; then
    check "it shows the dot paper again" wait_for "$WAIT" desk_shown "$MAIN"
    choose "$MAIN" "$APP" f x
    wait_exit "$APP"
    APP=""
fi

finish
