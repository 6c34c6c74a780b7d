#!/bin/bash
# End to end: the built program in a real X server prints through a CUPS
# server of the test's own to two PDF printers, driven by keystrokes: File >
# Print... with OK on the default printer (portrait), then File > Print
# Setup... choosing the other printer and landscape, and Print again. The
# printers' file: devices receive the very PDF the program made. Then the
# waits: a job cancelled while the server is stopped (SIGSTOP) after it got
# the document is told at once to be one that may still print, and is
# cancelled once the server runs again; PDF File at a FIFO whose reader
# never reads is given up after the silence limit with a message. Every
# step waits for the state it needs (a window shown or gone, a menu open, a
# job done, the document queued at the stopped server), never for a fixed
# time.
# Needs Xvfb, xdotool, cupsd and poppler's pdfinfo (scripts/install-deps).
# Exit 77 when this machine cannot run cupsd or an X server: skipped, not
# passed.
set -u
BUILD="$1"
SOURCE="$2"
PROGRAM="$BUILD/rulivane"
T="$(mktemp -d /tmp/rulivane-print-e2e-XXXXXX)"
chmod 755 "$T" # the printing user's filters reach the spool below it
. "$(dirname "$0")/../support/lib.sh"
. "$(dirname "$0")/../support/cups.sh"

cleanup() {
    [ -n "${APP:-}" ] && kill "$APP" 2>/dev/null
    [ -n "${XVFB:-}" ] && kill "$XVFB" 2>/dev/null
    [ -n "${CUPSD:-}" ] && kill "$CUPSD" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$T"
}
trap cleanup EXIT

command -v Xvfb >/dev/null && command -v xdotool >/dev/null || skip "Xvfb and xdotool are needed"
command -v pdfinfo >/dev/null || skip "pdfinfo is needed"
[ -x /usr/sbin/cupsd ] || skip "cupsd is not installed"

start_private_cups "$SOURCE/tests/data/rulivane-test-printer.ppd"

# ------------------------------------------------------------ an X server of our own
start_x_session "$T/xvfb.log"
export HOME="$T"
# A dense paper (its document larger than a pipe holds), and the spooled
# documents in a folder of the test's own.
mkdir -p "$XDG_CONFIG_HOME/RULIVANE" "$T/spool"
printf '[LINLOG]\nXMAJOR=300\nYMAJOR=300\n' >"$XDG_CONFIG_HOME/RULIVANE/RULIVANE.INI"
export TMPDIR="$T/spool"

# The printer's output, once its job is done.
job_done() { [ -s "$1" ] && [ -z "$(lpstat -W not-completed -o 2>/dev/null)" ]; }
wait_file() { wait_for "$WAIT" job_done "$1"; }
# The spooled document sent whole: the program's connection to the stopped
# server holds at least its size unread.
document_queued() {
    local size
    size=$(stat -c %s "$T"/spool/*.pdf 2>/dev/null | head -1)
    [ -n "$size" ] && ss -xpn 2>/dev/null | awk -v pid="pid=$APP," -v size="$size" '
        index($0, pid) && $4 >= size { found = 1 } END { exit !found }'
}
job_cancelled() { # job id
    grep -q "\[Job $1\] Canceled by" "$T/cups/log/error_log"
}
page_of() { # "WIDTH HEIGHT PAGES TITLE" of a PDF
    pdfinfo "$1" 2>/dev/null | awk '
        /^Title:/ { title = $2 }
        /^Pages:/ { pages = $2 }
        /^Page size:/ { w = int($3 + 0.5); h = int($5 + 0.5) }
        END { print w, h, pages, title }'
}

start_program "$PROGRAM" "$T/app.log" "$T/xvfb.log" "the main window appears"
if [ -n "$MAIN" ]; then
    # File > Print..., OK: the default printer, upright.
    choose "$MAIN" "$APP" f p
    PRINT=$(wait_window '^Print$')
    check "File > Print... opens the Print dialog" test -n "$PRINT" ||
        x_diagnostics "$T/app.log" "$T/xvfb.log"
    [ -n "$PRINT" ] && focus "$PRINT" && xdotool key Return
    check "the sheet reaches the default printer" wait_file "$T/out/RulTest.pdf"
    check "one upright A4 page titled Rulivane" \
        test "$(page_of "$T/out/RulTest.pdf")" = "595 842 1 Rulivane"
    check "the Printing dialog has gone" wait_gone '^Rulivane$'

    # File > Print Setup...: the other printer, landscape. The keys go to
    # the dialog's queue in order, so they need no pauses between them.
    choose "$MAIN" "$APP" f s
    SETUP=$(wait_window '^Print Setup$')
    check "File > Print Setup... opens the Print Setup dialog" test -n "$SETUP"
    if [ -n "$SETUP" ]; then
        # Specific Printer, then the list below it: RulOther comes first.
        focus "$SETUP"
        xdotool key alt+p Tab Home alt+l Return
        check "the Print Setup dialog closes" wait_gone '^Print Setup$'
    fi
    choose "$MAIN" "$APP" f p
    PRINT=$(wait_window '^Print$')
    [ -n "$PRINT" ] && focus "$PRINT" && xdotool key Return
    check "the next sheet reaches the printer chosen in Print Setup" wait_file "$T/out/RulOther.pdf"
    check "one landscape A4 page" test "$(page_of "$T/out/RulOther.pdf")" = "842 595 1 Rulivane"
    check "the Printing dialog has gone again" wait_gone '^Rulivane$'

    # Print Setup: back to the default printer.
    choose "$MAIN" "$APP" f s
    SETUP=$(wait_window '^Print Setup$')
    [ -n "$SETUP" ] && focus "$SETUP" && xdotool key alt+d Return
    check "Print Setup chooses the default printer again" wait_gone '^Print Setup$'

    # The server stops (as a hung one does) once the Print dialog is open;
    # OK sends the document, which waits unread at the server's socket.
    # Esc then cancels: the user is told at once that it may still print.
    # The queue holds its jobs, so that the job the server makes once it
    # runs again is seen cancelled rather than printed.
    cupsdisable RulTest
    choose "$MAIN" "$APP" f p
    PRINT=$(wait_window '^Print$')
    check "the Print dialog opens for the cancel" test -n "$PRINT"
    if [ -n "$PRINT" ]; then
        kill -STOP "$CUPSD"
        focus "$PRINT"
        xdotool key Return
        PRINTING=$(wait_window '^Rulivane$')
        check "the Printing dialog shows" test -n "$PRINTING"
        check "the whole document waits at the stopped server" wait_for "$WAIT" document_queued
        [ -n "$PRINTING" ] && focus "$PRINTING" && xdotool key Escape
        BOX=$(wait_window '^Print Spooler$')
        check "Esc tells at once that the sheet may still print" test -n "$BOX"
        check "... while the server is still stopped" eval "grep -q '^State:.*T' /proc/$CUPSD/status"
        kill -CONT "$CUPSD"
        check "once the server runs again, the job it made is cancelled" \
            wait_for "$WAIT" job_cancelled 3
        check "... and nothing waits to print" test -z "$(lpstat -W not-completed -o)"
        [ -n "$BOX" ] && focus "$BOX" && xdotool key Return
        check "the box closes" wait_gone '^Print Spooler$'
    fi
    kill -CONT "$CUPSD" 2>/dev/null
    cupsenable RulTest

    # PDF File at a FIFO whose reader holds it open and never reads, its
    # pipe made as small as a pipe can be, smaller than the document: the
    # write is given up after the silence limit, with a message.
    mkfifo "$T/unread.pdf"
    perl -e 'open(my $f, "+<", $ARGV[0]) or die; fcntl($f, 1031, 4096) or die; # F_SETPIPE_SZ
             print "held\n"; $| = 1; sleep 100000' "$T/unread.pdf" >"$T/reader.log" &
    READER=$!
    wait_for "$WAIT" grep -q held "$T/reader.log"
    choose "$MAIN" "$APP" f s
    SETUP=$(wait_window '^Print Setup$')
    [ -n "$SETUP" ] && focus "$SETUP" && xdotool key alt+p Tab End Return
    check "Print Setup chooses PDF File" wait_gone '^Print Setup$'
    choose "$MAIN" "$APP" f p
    PRINT=$(wait_window '^Print$')
    [ -n "$PRINT" ] && focus "$PRINT" && xdotool key Return
    SAVE=$(wait_window '^Save PDF File As$')
    check "PDF File asks for the file's name" test -n "$SAVE"
    if [ -n "$SAVE" ]; then
        focus "$SAVE"
        xdotool type --delay 0 "$T/unread.pdf"
        xdotool key Return
        # It exists: replace it.
        ASK=$(wait_another_window '^Save PDF File As$' "$SAVE")
        [ -n "$ASK" ] && focus "$ASK" && xdotool key Return
        BOX=$(wait_window '^Print Spooler$')
        check "the stalled write is given up with a message" test -n "$BOX"
        [ -n "$BOX" ] && focus "$BOX" && xdotool key Return
        check "... which closes" wait_gone '^Print Spooler$'
        check "the Printing dialog has gone after the given-up write" wait_gone '^Rulivane$'
    fi
    kill "$READER" 2>/dev/null

    choose "$MAIN" "$APP" f x
    wait_exit "$APP"
    APP=""
    check "the program ends with status 0" test "$STATUS" = 0
fi

finish
