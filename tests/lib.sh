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

# Starts Xvfb on the first free display from FIRST to LAST (each test takes
# its own range, so tests can run side by side) and exports DISPLAY; sets
# XVFB to its process id.
start_xvfb() { # first last log
    local n
    DISPLAYNUM=""
    for n in $(seq "$1" "$2"); do
        [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { DISPLAYNUM=$n; break; }
    done
    [ -n "$DISPLAYNUM" ] || skip "no free X display"
    Xvfb ":$DISPLAYNUM" -screen 0 1024x768x24 -nolisten tcp >"$3" 2>&1 &
    XVFB=$!
    export DISPLAY=":$DISPLAYNUM"
    for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && return 0; sleep 0.1; done
    skip "Xvfb does not start here"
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
