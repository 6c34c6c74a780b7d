#!/bin/bash
# End to end with a CUPS server and an X server of the test's own: the
# engine's papers printed from the window at their true size. Started with
# [PAPER] KIND=dot, PITCH=5mm, File > Print... gives one A4 page whose dots
# are 5.00 +- 0.03 mm apart across and down, measured on the printed page
# rasterised; KIND=lined, PITCH=8mm gives rules 8.00 +- 0.03 mm apart. Then
# File > Calibrate Printer... prints the calibration sheet on the queue and
# stores what was typed as measured on it, which the renderer's calibrate
# --show reads back; the next print is stretched by that correction, and
# Reset removes it. Every step waits for a state, never for a fixed time.
# Needs Xvfb, xdotool, cupsd, poppler's pdfinfo and pdftoppm, python3
# (scripts/install-deps). Exit 77 when cupsd or an X server cannot run.
set -u
BUILD="$1"
SOURCE="$2"
PROGRAM="$BUILD/rulivane"
RENDER="$BUILD/rulivane-render"
T="$(mktemp -d /tmp/rulivane-print-kinds-XXXXXX)"
chmod 755 "$T" # the printing user's filters reach the spool below it
. "$(dirname "$0")/../support/lib.sh"
. "$(dirname "$0")/../support/cups.sh"

cleanup() {
    [ -n "${APP:-}" ] && kill "$APP" 2>/dev/null
    [ -n "${XVFB:-}" ] && kill "$XVFB" 2>/dev/null
    [ -n "${CUPSD:-}" ] && kill "$CUPSD" 2>/dev/null
    wait 2>/dev/null
    [ -n "${KEEP:-}" ] || rm -rf "$T"
}
trap cleanup EXIT

command -v Xvfb >/dev/null && command -v xdotool >/dev/null || skip "Xvfb and xdotool are needed"
command -v pdftoppm >/dev/null && command -v python3 >/dev/null || skip "pdftoppm and python3 are needed"
[ -x /usr/sbin/cupsd ] || skip "cupsd is not installed"

start_private_cups "$SOURCE/tests/data/rulivane-test-printer.ppd"
start_x_session "$T/xvfb.log"
export HOME="$T"
INI="$XDG_CONFIG_HOME/RULIVANE/RULIVANE.INI"
mkdir -p "$XDG_CONFIG_HOME/RULIVANE"
OUT="$T/out/RulTest.pdf"

job_done() { [ -s "$OUT" ] && [ -z "$(lpstat -W not-completed -o 2>/dev/null)" ]; }
# The page's size in points, rounded: "595 842" for A4.
page_size() {
    pdfinfo "$OUT" 2>/dev/null | awk '/^Page size:/ { print int($3 + 0.5), int($5 + 0.5) }'
}
# The printed page's pitch across or down, in mm.
pitch() { # across|down
    pdftoppm -r 400 -gray -singlefile "$OUT" "$T/page" &&
        python3 "$SOURCE/tests/support/pitch.py" "$T/page.pgm" 400 "$1" | cut -d' ' -f1
}
near() { # measured, wanted, tolerance
    awk -v m="$1" -v w="$2" -v t="$3" 'BEGIN { exit !(m != "" && m - w <= t && w - m <= t) }'
}
# File > Print..., Enter in the Print dialog: the sheet goes to RulTest.
print_sheet() {
    rm -f "$OUT"
    choose "$MAIN" "$APP" f p
    PRINT=$(wait_window '^Print$')
    [ -n "$PRINT" ] && focus "$PRINT" && xdotool key Return
    wait_for "$WAIT" job_done
}
# Starts the program on a settings file of these lines.
start_with() { # lines...
    printf '%s\n' "$@" >"$INI"
    start_program "$PROGRAM" "$T/app.log" "$T/xvfb.log" "the main window appears"
}
stop_program() {
    choose "$MAIN" "$APP" f x
    wait_exit "$APP"
}

start_with '[PAPER]' 'KIND=dot' 'PITCH=5mm'
if [ -n "$MAIN" ]; then
    check "dot paper reaches the printer" print_sheet
    check "... on one A4 page" test "$(page_size)" = "595 842"
    ACROSS=$(pitch across)
    DOWN=$(pitch down)
    echo "# dots $ACROSS mm apart across, $DOWN mm down"
    check "the printed dots are 5.00 +- 0.03 mm apart across" near "$ACROSS" 5 0.03
    check "... and down" near "$DOWN" 5 0.03
    stop_program
fi

start_with '[PAPER]' 'KIND=lined' 'PITCH=8mm'
if [ -n "$MAIN" ]; then
    check "lined paper reaches the printer" print_sheet
    DOWN=$(pitch down)
    echo "# rules $DOWN mm apart"
    check "the printed rules are 8.00 +- 0.03 mm apart" near "$DOWN" 8 0.03

    # File > Calibrate Printer...: Print Sheet... prints the calibration
    # sheet on RulTest; a bar that cannot be right is refused; the two bars
    # typed are kept for RulTest, where the renderer finds them.
    choose "$MAIN" "$APP" f c
    CAL=$(wait_window '^Calibrate Printer$')
    check "File > Calibrate Printer... opens its dialog" test -n "$CAL"
    if [ -n "$CAL" ]; then
        rm -f "$OUT"
        focus "$CAL" && xdotool key alt+p
        PRINT=$(wait_window '^Print$')
        [ -n "$PRINT" ] && focus "$PRINT" && xdotool key Return
        check "Print Sheet... prints the calibration sheet" wait_for "$WAIT" job_done
        check "... which is the calibration sheet" \
            bash -c "pdftotext '$OUT' - | grep -q 'Rulivane calibration sheet'"
        focus "$CAL" && xdotool key alt+a && xdotool type --delay 20 5mm
        xdotool key alt+d && xdotool type --delay 20 101mm
        xdotool key Return
        BOX=$(wait_window '^Data value error!$')
        check "a bar of 5mm is refused" test -n "$BOX"
        [ -n "$BOX" ] && focus "$BOX" && xdotool key Return
        check "... and the dialog stays" wait_gone '^Data value error!$'
        focus "$CAL" && xdotool key alt+a ctrl+a && xdotool type --delay 20 99mm
        xdotool key Return
        check "OK closes the dialog" wait_gone '^Calibrate Printer$'
        SHOWN=$("$RENDER" calibrate RulTest --show 2>&1)
        echo "# $SHOWN"
        check "the renderer reads what the window stored" \
            grep -q 'RulTest: 100 mm prints as 99 mm across and 101 mm down' <<<"$SHOWN"
    fi
    # The next print is stretched so that it comes out true: its rules
    # 8 * 100 / 101 mm apart on the page sent.
    check "the next print goes to the calibrated printer" print_sheet
    DOWN=$(pitch down)
    echo "# rules $DOWN mm apart, corrected"
    check "... stretched as the calibration says" near "$DOWN" 7.9208 0.03
    # Reset removes the correction.
    choose "$MAIN" "$APP" f c
    CAL=$(wait_window '^Calibrate Printer$')
    [ -n "$CAL" ] && focus "$CAL" && xdotool key alt+r Escape
    check "Reset and Esc close the dialog" wait_gone '^Calibrate Printer$'
    check "... and the correction is gone" \
        bash -c "'$RENDER' calibrate RulTest --show | grep -q 'not calibrated'"
    stop_program
fi

finish
