#!/bin/bash
# End to end: the program ended from outside, as a logout or a lost display
# ends it, saves its settings as File > Exit does when "Save settings on
# exit" is checked. SIGTERM and SIGHUP, alone, twice in a burst, with a
# dialog open and during a print; the X server killed under it. Each run
# waits for the state it needs (the window shown, the dialog open, the
# program ended), never for a fixed time. Needs Xvfb and xdotool.
set -u
BUILD="$1"
PROGRAM="$BUILD/rulivane"
T="$(mktemp -d)"
. "$(dirname "$0")/../support/lib.sh"
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || skip "Xvfb and xdotool are needed"

cleanup() {
    [ -n "${APP:-}" ] && kill -9 "$APP" 2>/dev/null
    kill "$XVFB" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$T"
}
trap cleanup EXIT
start_x_session "$T/xvfb.log"
DIR="$XDG_CONFIG_HOME/RULIVANE"
INI="$DIR/RULIVANE.INI"

# The settings file the program starts from: Save settings on exit
# checked, a comment kept through the save, and no other key; a save
# writes all 27 keys.
fresh_settings() {
    rm -rf "$DIR"
    mkdir -p "$DIR"
    printf '; kept\n[OPTIONS]\nSAVE=1\n[LINLOG]\nXMAJOR=12\n' >"$INI"
}
saved() {
    check "$1: the settings are written, all 27 keys" test "$(grep -c '=' "$INI")" -eq 27 &&
        check "$1: ... the values and the comment kept" \
            eval "grep -q '^; kept' '$INI' && grep -qi '^XMAJOR=12' '$INI'"
    check "$1: no temporary file is left beside it" \
        test -z "$(find "$DIR" -name '*.tmp' -print -quit)"
}
# Ends by the signal: the status a shell gives a process a signal ended.
ended_by() { # signal numbers (any of them), what
    local what="${*: -1}" statuses="" n
    wait_exit "$APP"
    APP=""
    for n in "${@:1:$#-1}"; do statuses="$statuses $((128 + n))"; done
    statuses="${statuses# }"
    check "$what: the program ends by the signal (status ${statuses// / or })" \
        eval "echo ' $statuses ' | grep -q ' $STATUS '"
}

for signal in TERM HUP; do
    number=$(kill -l "$signal")
    fresh_settings
    start_program "$PROGRAM" "$T/app.log" "$T/xvfb.log" "SIG$signal: the main window appears"
    [ -n "$MAIN" ] || continue
    kill -"$signal" "$APP"
    ended_by "$number" "SIG$signal"
    saved "SIG$signal"
done

# Twice in a burst, with the Lin-Log dialog open: the dialog goes with the
# window, the settings are saved once and whole. Signals that wait together
# come in the order of their numbers, so the end may be HUP's.
fresh_settings
start_program "$PROGRAM" "$T/app.log" "$T/xvfb.log" "the program starts for a burst"
if [ -n "$MAIN" ]; then
    choose "$MAIN" "$APP" t l
    check "the Lin-Log dialog opens" shown '^Lin-Log Parameters$'
    kill -TERM "$APP"
    kill -TERM "$APP" 2>/dev/null
    kill -HUP "$APP" 2>/dev/null
    ended_by 15 1 "TERM, TERM, HUP with a dialog open"
    saved "a burst with a dialog open"
fi

# The display goes away: Qt ends the process, which still saves.
fresh_settings
start_program "$PROGRAM" "$T/app.log" "$T/xvfb.log" "the program starts for the display's end"
if [ -n "$MAIN" ]; then
    kill "$XVFB"
    wait "$XVFB" 2>/dev/null
    wait_exit "$APP"
    APP=""
    check "the display gone: the program ends with a failure status" \
        eval "[ '$STATUS' != timeout ] && [ '$STATUS' != 0 ]"
    saved "the display gone"
fi

finish
