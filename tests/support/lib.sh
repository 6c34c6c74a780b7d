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

# How long a test waits for a state before it gives up, in seconds:
# generous, so that a busy machine is slow, never failed.
WAIT="${RULIVANE_TEST_WAIT:-90}"

# Polls until the command succeeds; 1 when the deadline passes first.
wait_for() { # seconds, command...
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -ge "$deadline" ] && return 1
        sleep 0.1
    done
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
    wait_for "$WAIT" bash -c "[ -s '$number' ] || ! kill -0 $XVFB 2>/dev/null"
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

# Starts the program and waits for its main window: sets APP to its
# process id and MAIN to the window, empty (with diagnostics) when it does
# not appear.
start_program() { # program, its log, the X server's log, what the check says
    "$1" >"$2" 2>&1 &
    APP=$!
    MAIN=$(wait_window '^Rulivane - Generates Blank Graph Paper')
    check "$4" test -n "$MAIN" || x_diagnostics "$2" "$3"
}

# The first visible window whose name matches; 1 when there is none.
visible_window() { # name pattern
    local id
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
    [ -n "$id" ] && echo "$id"
}

wait_window() { # name pattern; prints the window id
    wait_for "$WAIT" visible_window "$1" >/dev/null && visible_window "$1"
}

# As wait_window, for a window other than the one given: a question that
# bears its dialog's title, not the dialog still on the screen.
another_window() { # name pattern, window id
    local id
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | grep -vx "$2" | head -1)
    [ -n "$id" ] && echo "$id"
}

wait_another_window() { # name pattern, window id; prints the window id
    wait_for "$WAIT" another_window "$1" "$2" >/dev/null && another_window "$1" "$2"
}

shown() { # name pattern; waits as wait_window, quietly
    wait_window "$1" >/dev/null
}

wait_gone() { # name pattern
    wait_for "$WAIT" eval "! visible_window '$1' >/dev/null"
}

# There is no window manager: give the keyboard focus directly, and wait
# until the server has given it.
focus() { # window
    xdotool windowfocus --sync "$1" >/dev/null 2>&1
    wait_for "$WAIT" eval "[ \"\$(xdotool getwindowfocus 2>/dev/null)\" = '$1' ]"
}

# Whether a process shows an open menu: a pop-up that bypasses the window
# manager (override-redirect), which only menus are here.
menu_open() { # process id
    local w
    for w in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
        xwininfo -id "$w" 2>/dev/null | grep -q 'Override Redirect State: yes' && return 0
    done
    return 1
}

# Chooses a menu item by its mnemonics: Alt and the menu's letter, then,
# once the menu is shown, the item's letter; returns once it has closed.
# Alt and the letter are pressed again while no menu shows (a press the
# program never saw; again on an open menu it chooses nothing, as no item
# there has the menu's letter).
choose() { # window, process id, menu letter, item letter
    local deadline=$((SECONDS + WAIT))
    focus "$1"
    until xdotool key "alt+$3" && wait_for 5 menu_open "$2"; do
        if [ "$SECONDS" -ge "$deadline" ]; then
            echo "# no menu opened; the windows shown:"
            for w in $(xdotool search --onlyvisible --pid "$2" 2>/dev/null); do
                echo "#   $w $(xdotool getwindowname "$w" 2>/dev/null)"
            done
            echo "#   focus: $(xdotool getwindowfocus 2>/dev/null)"
            return 1
        fi
        focus "$1"
    done
    xdotool key "$4"
    wait_for "$WAIT" eval "! menu_open $2"
}

# Waits for a process of this shell to end and sets STATUS to its exit
# status, or to "timeout" after killing it when it does not end in time.
wait_exit() { # process id
    if wait_for "$WAIT" eval "! kill -0 $1 2>/dev/null"; then
        wait "$1"
        STATUS=$?
    else
        kill -9 "$1" 2>/dev/null
        wait "$1" 2>/dev/null
        STATUS=timeout
    fi
}

# The program's surroundings on an X server of the test's own (start_xvfb,
# its log given): its settings and runtime folders in the test's folder $T,
# Qt on X.
start_x_session() { # Xvfb's log file
    start_xvfb "$1"
    export XDG_CONFIG_HOME="$T/config" XDG_RUNTIME_DIR="$T/run" QT_QPA_PLATFORM=xcb
    mkdir -m 700 -p "$XDG_RUNTIME_DIR"
}

# A refused run: status 2, one line on stderr naming the fault, and the
# output it was asked for not written.
refused() { # output, description, command...
    local out="$1" what="$2" err status
    shift 2
    err="$(mktemp)"
    rm -f "$out"
    "$@" 2>"$err" >/dev/null
    status=$?
    check "$what: status 2" test "$status" -eq 2
    check "$what: one line on stderr" test "$(wc -l <"$err")" -eq 1
    check "$what: no file written" test ! -e "$out"
    rm -f "$err"
}
