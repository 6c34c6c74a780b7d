#!/bin/bash
# End to end under a real window manager (openbox) with a panel along the
# top of the screen: the window restored after its maximised start lies
# wholly inside the work area, title bar and borders included, at scale 1,
# 1.5 and 2; a modal dialog asks for a frame without minimise and maximise
# buttons, and since openbox keeps them whatever a dialog asks, the dialog
# is undecorated and draws its own caption, which moves it when dragged and
# closes it by its close box; one a window manager minimises anyway comes
# back with the main window; a radio group is one Tab stop whose arrows move and check;
# Enter follows the focused push button. Every step waits for the state it needs.
# Needs Xvfb, xdotool, openbox (scripts/install-deps) and libxcb1-dev.
set -u
BUILD="$1"
PROGRAM="$BUILD/rulivane"
WM="$BUILD/tests/e2e/x11-wm"
CLOSE="$BUILD/tests/e2e/x11-close-request"
T="$(mktemp -d)"
. "$(dirname "$0")/../support/lib.sh"
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || skip "Xvfb and xdotool are needed"
command -v openbox >/dev/null || skip "openbox is needed"
[ -x "$WM" ] && [ -x "$CLOSE" ] || skip "the X helpers are not built (libxcb1-dev)"

cleanup() {
    [ -n "${APP:-}" ] && kill "$APP" 2>/dev/null
    [ -n "${PANEL:-}" ] && kill "$PANEL" 2>/dev/null
    [ -n "${OPENBOX:-}" ] && kill "$OPENBOX" 2>/dev/null
    kill "$XVFB" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$T"
}
trap cleanup EXIT
start_x_session "$T/xvfb.log"
INI="$XDG_CONFIG_HOME/RULIVANE/RULIVANE.INI"

# A panel keeps the top 40 pixels out of the work area. It is shown before
# the window manager starts, which takes it in with the windows it finds.
"$WM" panel 40 >"$T/panel.log" 2>&1 &
PANEL=$!
wait_for "$WAIT" test -s "$T/panel.log" || skip "the panel does not show"
# The window manager, its own configuration kept in the test's folder.
HOME="$T" openbox --sm-disable >"$T/openbox.log" 2>&1 &
OPENBOX=$!
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
wait_for "$WAIT" wm_running || skip "openbox does not start here"
workarea_set() { xprop -root _NET_WORKAREA 2>/dev/null | grep -q '= 0, 40,'; }
check "the panel narrows the work area" wait_for "$WAIT" workarea_set ||
    echo "# $(xprop -root _NET_WORKAREA 2>&1); panel: $(cat "$T/panel.log"); $SECONDS s"

state_of() { xprop -id "$1" _NET_WM_STATE 2>/dev/null; }
maximised() { state_of "$1" | grep -q _NET_WM_STATE_MAXIMIZED_VERT; }
# The whole frame inside the work area, and the window no longer maximised.
restored_inside() { # window
    local x y w h ax ay aw ah
    maximised "$1" && return 1
    read -r x y w h ax ay aw ah < <("$WM" frame "$1") || return 1
    FRAME="$x $y ${w}x$h in $ax $ay ${aw}x$ah"
    [ "$x" -ge "$ax" ] && [ "$y" -ge "$ay" ] && [ $((x + w)) -le $((ax + aw)) ] &&
        [ $((y + h)) -le $((ay + ah)) ] && [ "$w" -gt $((aw / 2)) ] && [ "$h" -gt $((ah / 2)) ]
}
quit_program() {
    "$CLOSE" "$MAIN"
    wait_exit "$APP"
    APP=""
    check "$1" test "$STATUS" = 0
}

for scale in 1 1.5 2; do
    QT_SCALE_FACTOR=$scale start_program "$PROGRAM" "$T/app.log" "$T/xvfb.log" \
        "scale $scale: the main window appears"
    [ -n "$MAIN" ] || continue
    check "scale $scale: it starts maximised" wait_for "$WAIT" maximised "$MAIN"
    "$WM" restore "$MAIN"
    FRAME=""
    check "scale $scale: restored, its whole frame lies inside the work area" \
        wait_for "$WAIT" restored_inside "$MAIN" || echo "# frame at $FRAME"
    quit_program "scale $scale: the program then ends with status 0"
done

start_program "$PROGRAM" "$T/app.log" "$T/xvfb.log" "the program starts for its dialogs"
if [ -n "$MAIN" ]; then
    choose "$MAIN" "$APP" t l
    LINLOG=$(wait_window '^Lin-Log Parameters$')
    check "Type > Lin-Log... opens the Lin-Log dialog" test -n "$LINLOG"
    if [ -n "$LINLOG" ]; then
        hints=$(xprop -id "$LINLOG" _MOTIF_WM_HINTS 2>/dev/null | sed 's/.*= //')
        functions=$(echo "$hints" | cut -d, -f2)
        decorations=$(echo "$hints" | cut -d, -f3)
        # MWM_FUNC_MINIMIZE 0x08, MWM_FUNC_MAXIMIZE 0x10; the decorations
        # of the same buttons 0x20 and 0x40.
        check "the modal dialog asks for no minimise or maximise function" \
            test -n "$functions" -a $((functions & 0x18)) -eq 0
        check "... and no minimise or maximise button" \
            test -n "$decorations" -a $((decorations & 0x60)) -eq 0
        check "... and is modal to the main window" eval "state_of $LINLOG | grep -q _NET_WM_STATE_MODAL"
        check "the window manager offers no maximise for it" \
            eval "! xprop -id $LINLOG _NET_WM_ALLOWED_ACTIONS | grep -q MAXIMIZE"
        # Openbox keeps its minimise and maximise buttons on a dialog
        # whatever it asks: the dialog is undecorated and draws its own
        # caption, which moves the window when dragged.
        check "openbox draws no frame, so no minimise or maximise button, on the dialog" \
            test -n "$decorations" -a "$((decorations))" -eq 0
        check "... and leaves it no frame extents" \
            eval "xprop -id $LINLOG _NET_FRAME_EXTENTS | grep -q '= 0, 0, 0, 0'"
        eval "$(xdotool getwindowgeometry --shell "$LINLOG")"
        AT="$X $Y"
        xdotool mousemove $((X + WIDTH / 2)) $((Y + 8)) mousedown 1
        # The window manager takes the move over once the dialog has seen
        # the press: the pointer goes on moving until the dialog follows.
        NUDGE=0
        moved() {
            NUDGE=$((1 - NUDGE))
            xdotool mousemove $((X + WIDTH / 2 + 60 + NUDGE)) $((Y + 48 + NUDGE))
            local now
            now=$(xdotool getwindowgeometry --shell "$LINLOG" | grep -E '^[XY]=' | cut -d= -f2 | tr '\n' ' ')
            read -r nx ny <<<"$now"
            [ "$nx" -gt $((X + 30)) ] && [ "$ny" -gt $((Y + 20)) ]
        }
        check "dragging the dialog's own caption moves the dialog" wait_for "$WAIT" moved ||
            echo "# from $AT: $(xdotool getwindowgeometry "$LINLOG")"
        xdotool mouseup 1

        # A window manager that still minimises the dialog (openbox offers
        # it): the dialog comes back when the main window is restored.
        xdotool windowminimize --sync "$LINLOG" 2>/dev/null
        check "the dialog can be minimised here" wait_for "$WAIT" eval "! visible_window '^Lin-Log Parameters$' >/dev/null"
        xdotool windowactivate "$MAIN" 2>/dev/null || xdotool windowmap "$MAIN"
        check "restoring the main window brings the minimised dialog back" \
            wait_for "$WAIT" visible_window '^Lin-Log Parameters$'

        # The focus starts on the long axis's checked radio button (Linear).
        # Left moves to Logarithmic and checks it; Tab leaves the group in
        # one step for its Number of Cycles, where 7 is typed.
        focus "$LINLOG"
        xdotool key Left Tab 7 Return
        check "Enter on a field is OK: the dialog closes" wait_gone '^Lin-Log Parameters$'
    fi

    # Tab goes from each group's checked radio button to the next stop:
    # from Logarithmic (checked now) to Number of Cycles, Divisions/Cycle
    # + 1, the short axis's Linear, its Major Divisions and Minor/Major,
    # where 3 is typed; on to OK and Cancel, where Enter is Cancel.
    choose "$MAIN" "$APP" t l
    LINLOG=$(wait_window '^Lin-Log Parameters$')
    if [ -n "$LINLOG" ]; then
        focus "$LINLOG"
        xdotool key Tab Tab Tab Tab Tab 3 Tab Tab Return
        check "Enter on the focused Cancel closes the dialog" wait_gone '^Lin-Log Parameters$'
    fi
    # The close box of the caption the dialog draws is its Close.
    choose "$MAIN" "$APP" t l
    LINLOG=$(wait_window '^Lin-Log Parameters$')
    if [ -n "$LINLOG" ]; then
        eval "$(xdotool getwindowgeometry --shell "$LINLOG")"
        xdotool mousemove $((X + WIDTH - 10)) $((Y + 12)) click 1
        check "a click on the dialog's own close box closes it" wait_gone '^Lin-Log Parameters$'
    fi
    quit_program "the program ends with status 0"
    check "the arrow checked Logarithmic for the long axis" grep -qi '^XLOG=1' "$INI"
    check "... and Linear lost its check" grep -qi '^XLIN=0' "$INI"
    check "Tab passed from the radio group to its Number of Cycles" grep -qi '^XCYCLE=7' "$INI"
    check "Cancel kept the short axis as it was" grep -qi '^YMINOR=10' "$INI"
fi

finish
