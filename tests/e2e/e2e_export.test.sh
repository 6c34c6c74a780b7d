#!/bin/bash
# End to end in a real X server: File > Export... writes the paper the
# window shows as the renderer writes it. With dot paper of a 5 mm pitch in
# the settings, a name typed in the Export dialog ending .pdf, .svg or .png
# gives the same bytes as `rulivane-render dot --pitch 5mm` (the writers put
# no date or other varying thing in a file, so the bytes compare whole); a
# name ending .txt is answered by a message box and nothing is written.
# The window's own lin-log paper of the built-in settings exports as
# `rulivane-render -o FILE` writes it. Every step waits for the state it
# needs, never for a fixed time. Needs Xvfb, xdotool and pdfinfo.
set -u
BUILD="$1"
PROGRAM="$BUILD/rulivane"
RENDER="$BUILD/rulivane-render"
T="$(mktemp -d)"
. "$(dirname "$0")/../support/lib.sh"
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || skip "Xvfb and xdotool are needed"
command -v pdfinfo >/dev/null || skip "pdfinfo (poppler-utils) is needed"

cleanup() {
    [ -n "${APP:-}" ] && kill "$APP" 2>/dev/null
    kill "$XVFB" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$T"
}
trap cleanup EXIT
start_x_session "$T/xvfb.log"
OUT="$T/out"
mkdir -p "$OUT" "$XDG_CONFIG_HOME/RULIVANE"
printf '[PAPER]\nKIND=dot\nPITCH=5mm\n' >"$XDG_CONFIG_HOME/RULIVANE/RULIVANE.INI"

# File > Export..., the name typed and Enter; prints the dialog's window.
export_as() { # name
    choose "$MAIN" "$APP" f e || return 1
    local dialog
    dialog=$(wait_window '^Export$') || return 1
    focus "$dialog"
    # The name field has the focus and a name chosen before is selected:
    # the typing replaces it.
    xdotool key ctrl+a
    xdotool type --delay 20 "$1"
    xdotool key Return
    echo "$dialog"
}
one_a4_page() { # pdf
    local info
    info="$(pdfinfo "$1" 2>/dev/null)"
    grep -qE '^Pages: +1$' <<<"$info" && grep -qE '^Page size: +595.276 x 841.89 pts' <<<"$info"
}

start_program "$PROGRAM" "$T/app.log" "$T/xvfb.log" "the main window appears with dot paper"
if [ -n "$MAIN" ]; then
    "$RENDER" dot --pitch 5mm -o "$T/dot.pdf" &&
        "$RENDER" dot --pitch 5mm -o "$T/dot.svg" &&
        "$RENDER" dot --pitch 5mm -o "$T/dot.png"
    check "the renderer writes the papers to compare with" test -s "$T/dot.png"

    export_as "$OUT/paper.pdf" >/dev/null
    check "a name ending .pdf is written" wait_for "$WAIT" test -s "$OUT/paper.pdf"
    check "the dialog closes" wait_gone '^Export$'
    check "it is one A4 page" one_a4_page "$OUT/paper.pdf"
    check "the same bytes as rulivane-render dot --pitch 5mm" cmp "$OUT/paper.pdf" "$T/dot.pdf"

    export_as "$OUT/sheet.svg" >/dev/null
    check "a name ending .svg is written" wait_for "$WAIT" test -s "$OUT/sheet.svg"
    check "the dialog closes" wait_gone '^Export$'
    check "the SVG is the renderer's" cmp "$OUT/sheet.svg" "$T/dot.svg"

    export_as "$OUT/picture.png" >/dev/null
    check "a name ending .png is written" wait_for "$WAIT" test -s "$OUT/picture.png"
    check "the dialog closes" wait_gone '^Export$'
    check "the PNG is A4 at 300 dpi" grep -q 'PNG image data, 2480 x 3508' \
        <(file "$OUT/picture.png")
    check "and the renderer's" cmp "$OUT/picture.png" "$T/dot.png"

    DIALOG=$(export_as "$OUT/notes.txt")
    BOX=$(wait_another_window '^Export$' "$DIALOG")
    check "a name ending .txt is answered by a message box" test -n "$BOX"
    if [ -n "$BOX" ]; then
        focus "$BOX"
        xdotool key Return
    fi
    check "the box closes" wait_gone '^Export$'
    check "and nothing is written" test ! -e "$OUT/notes.txt"
    check "nothing else either" test "$(ls "$OUT" | wc -l)" -eq 3

    choose "$MAIN" "$APP" f x
    wait_exit "$APP"
    APP=""
    check "File > Exit ends the program with status 0" test "$STATUS" = 0
fi

# The window's own paper: the built-in settings, no [PAPER].
export XDG_CONFIG_HOME="$T/config2"
start_program "$PROGRAM" "$T/app2.log" "$T/xvfb.log" "the program starts with lin-log paper"
if [ -n "$MAIN" ]; then
    "$RENDER" -o "$T/linlog.pdf"
    export_as "$OUT/linlog.pdf" >/dev/null
    check "lin-log paper is exported" wait_for "$WAIT" test -s "$OUT/linlog.pdf"
    check "the dialog closes" wait_gone '^Export$'
    check "it is one A4 page" one_a4_page "$OUT/linlog.pdf"
    check "the same bytes as rulivane-render -o FILE" cmp "$OUT/linlog.pdf" "$T/linlog.pdf"
    choose "$MAIN" "$APP" f x
    wait_exit "$APP"
    APP=""
    check "File > Exit ends the program with status 0" test "$STATUS" = 0
fi

finish
