#!/bin/bash
# End to end: the built program in a real X server prints through a CUPS
# server of the test's own to two PDF printers, driven by keystrokes: File >
# Print... with OK on the default printer (portrait), then File > Print
# Setup... choosing the other printer and landscape, and Print again. The
# printers' file: devices receive the very PDF the program made. Every step
# waits for the state it needs (a window shown or gone, a menu open, a job
# done), never for a fixed time.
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

# ------------------------------------------------------------ a CUPS server of our own
mkdir -p "$T/cups/spool/tmp" "$T/cups/cache" "$T/cups/state" "$T/cups/log" "$T/cups/ppd"
mkdir -m 777 "$T/out"
chmod 1777 "$T/cups/spool/tmp" # the filters' temporary files
SOCK="$T/cups/cups.sock"
cat >"$T/cups/cups-files.conf" <<EOF
ServerRoot $T/cups
RequestRoot $T/cups/spool
CacheDir $T/cups/cache
StateDir $T/cups/state
TempDir $T/cups/spool/tmp
AccessLog $T/cups/log/access_log
ErrorLog $T/cups/log/error_log
PageLog $T/cups/log/page_log
Printcap $T/cups/printcap
FileDevice Yes
EOF
[ "$(id -u)" -eq 0 ] && echo "SystemGroup root" >>"$T/cups/cups-files.conf"
cat >"$T/cups/cupsd.conf" <<EOF
Listen $SOCK
LogLevel info
Browsing Off
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
echo "ServerName $SOCK" >"$T/cups/client.conf"
export CUPS_SERVER="$SOCK" CUPS_SERVERROOT="$T/cups"
/usr/sbin/cupsd -f -c "$T/cups/cupsd.conf" -s "$T/cups/cups-files.conf" >"$T/cups/log/cupsd.out" 2>&1 &
CUPSD=$!
cups_up() { lpstat -r 2>/dev/null | grep -q "is running" || ! kill -0 "$CUPSD" 2>/dev/null; }
wait_for "$WAIT" cups_up
lpstat -r 2>/dev/null | grep -q "is running" ||
    skip "cupsd cannot run here: $(cat "$T/cups/log/cupsd.out" "$T/cups/log/error_log" 2>/dev/null | tail -3)"
PPD="$SOURCE/tests/data/rulivane-test-printer.ppd"
lpadmin -p RulTest -E -v "file://$T/out/RulTest.pdf" -P "$PPD" -D "Rulivane Test" 2>/dev/null &&
    lpadmin -p RulOther -E -v "file://$T/out/RulOther.pdf" -P "$PPD" -D "Rulivane Other" 2>/dev/null &&
    lpadmin -d RulTest || {
    echo "FAILED - the test printers cannot be added"
    exit 1
}

# ------------------------------------------------------------ an X server of our own
start_x_session "$T/xvfb.log"
export HOME="$T"

# The printer's output, once its job is done.
job_done() { [ -s "$1" ] && [ -z "$(lpstat -W not-completed -o 2>/dev/null)" ]; }
wait_file() { wait_for "$WAIT" job_done "$1"; }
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

    choose "$MAIN" "$APP" f x
    wait_exit "$APP"
    APP=""
    check "the program ends with status 0" test "$STATUS" = 0
fi

finish
