# Shared by the shell tests: counting checks, skipping, an X server of the
# test's own and waiting for windows. Source it; call `finish` last.
failures=0
passes=0

check() { # description, command...
    local what="$1"
    shift
    if "$@"; then
        echo "ok - $what"
        passes=$((passes + 1))
    else
        echo "FAILED - $what"
        failures=$((failures + 1))
        return 1
    fi
}

# Exit 77: this machine cannot run what the test needs; skipped, not passed.
skip() {
    echo "SKIP: $*"
    exit 77
}

finish() {
    echo "$passes passed, $failures failed"
    exit $((failures > 0))
}

# Starts an X server of the test's own and exports DISPLAY; sets XVFB to
# its process id. Xvfb picks a free display itself and says which once it
# accepts connections, so tests running side by side never meet; -noreset
# keeps it from resetting (and refusing connections for a moment) each time
# its last client leaves.
start_xvfb() { # log file
    local number
    number="$(mktemp)"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$number" >"$1" 2>&1 &
    XVFB=$!
    for _ in $(seq 100); do
        [ -s "$number" ] && break
        kill -0 "$XVFB" 2>/dev/null || break
        sleep 0.1
    done
    DISPLAYNUM="$(head -1 "$number")"
    rm -f "$number"
    [ -n "$DISPLAYNUM" ] || skip "Xvfb does not start here"
    export DISPLAY=":$DISPLAYNUM"
    xdotool getdisplaygeometry >/dev/null 2>&1 || skip "Xvfb does not answer"
}

# What a test prints when the program did not come up on its X server.
x_diagnostics() { # app log, xvfb log
    echo "# DISPLAY=$DISPLAY; Xvfb $(kill -0 "$XVFB" 2>/dev/null && echo running || echo gone)"
    sed 's/^/# app: /' "$1" 2>/dev/null
    sed 's/^/# Xvfb: /' "$2" 2>/dev/null
}

# There is no window manager: give the keyboard focus directly.
focus() {
    xdotool windowfocus --sync "$1" >/dev/null 2>&1
    sleep 0.3
}

wait_window() { # name pattern; prints the window id
    for _ in $(seq 100); do
        local id
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}
