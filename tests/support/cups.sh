# The test's own print server, for end-to-end tests that print.
# A CUPS server of the test's own under $T/cups, listening on a socket
# there (CUPS_SERVER), with two queues of the given PPD that write their
# documents to files: RulTest (the default) at $T/out/RulTest.pdf and
# RulOther at $T/out/RulOther.pdf. Sets CUPSD; skips when cupsd cannot run.
# Needs T, WAIT and the functions above.
start_private_cups() { # PPD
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
    PPD="$1"
    lpadmin -p RulTest -E -v "file://$T/out/RulTest.pdf" -P "$PPD" -D "Rulivane Test" 2>/dev/null &&
        lpadmin -p RulOther -E -v "file://$T/out/RulOther.pdf" -P "$PPD" -D "Rulivane Other" 2>/dev/null &&
        lpadmin -d RulTest || {
        echo "FAILED - the test printers cannot be added"
        exit 1
    }
}
