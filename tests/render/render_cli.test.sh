#!/bin/bash
# rulivane-render from the command line: formats, sizes, settings, errors.
set -u
BUILD="$1"
R="$BUILD/rulivane-render"
T="$(mktemp -d)"
trap 'rm -rf "$T"' EXIT
. "$(dirname "$0")/../support/lib.sh"

# The worked examples, call for call, at the start of the trace.
"$R" --size 640x480 --format trace -o - >"$T/linear.trace"
check "trace is written to standard output" test -s "$T/linear.trace"
check "linear 640x480 starts as the worked example" \
    bash -c "head -4 '$T/linear.trace' | tr '\n' '|' | grep -qx 'SelectObject major|MoveTo 20 480|LineTo 20 0|SelectObject minor|'"
check "linear 640x480 draws 200 lines" test "$(grep -c '^LineTo' "$T/linear.trace")" -eq 200
"$R" --size 640x480 --set TYPE.LINLOG=0 -o "$T/polar.trace"
check "format follows the extension; polar paper from --set" \
    bash -c "head -3 '$T/polar.trace' | tr '\n' '|' | grep -qx 'SelectObject nullbrush|SelectObject major|Ellipse 320 240 320 240|'"
check "polar 640x480 draws 51 ellipses and 180 radials" \
    bash -c "test \$(grep -c ^Ellipse '$T/polar.trace') -eq 51 && test \$(grep -c ^LineTo '$T/polar.trace') -eq 180"
check "the last radial of polar 640x480 comes from (559, 231)" \
    bash -c "tail -2 '$T/polar.trace' | tr '\n' '|' | grep -qx 'MoveTo 559 231|LineTo 320 240|'"
check "trace lines use single spaces and newlines only" \
    bash -c "! grep -qvE '^(SelectObject (major|minor|nullbrush)|MoveTo -?[0-9]+ -?[0-9]+|LineTo -?[0-9]+ -?[0-9]+|Ellipse( -?[0-9]+){4})$' '$T/linear.trace' '$T/polar.trace'"
check "section and key names without regard to case" \
    bash -c "cmp <('$R' --size 640x480 --set type.linlog=0 --format trace -o -) '$T/polar.trace'"

# Pictures and pages.
"$R" --size 645x487 -o "$T/x.png"
check "a 645x487 PNG" bash -c "file '$T/x.png' | grep -q 'PNG image data, 645 x 487, 1-bit'"
"$R" --paper A4 -o "$T/a4.pdf"
check "an A4 PDF of one page" bash -c "pdfinfo '$T/a4.pdf' | grep -q '^Pages: *1$' && pdfinfo '$T/a4.pdf' | grep -q 'Page size: *595.276 x 841.89 pts (A4)'"
check "the A4 PDF renders without complaint" bash -c "pdftoppm -r 20 -png '$T/a4.pdf' '$T/a4' 2>'$T/err' && test ! -s '$T/err'"
"$R" --paper letter --landscape --dpi 100 -o "$T/l.svg"
check "a landscape Letter SVG in millimetres" bash -c "grep -q 'width=\"279.4mm\" height=\"215.9mm\" viewBox=\"0 0 279.4 215.9\"' '$T/l.svg'"
"$R" --paper A5 --dpi 72 --format png -o "$T/a5"
check "--paper and --dpi give the whole sheet" bash -c "file '$T/a5' | grep -q '420 x 595'"

# Settings files.
printf '[type]\r\nlinlog = 0\r\n[Polar]\r\nMMajor=2\r\n' >"$T/s.ini"
check "--ini reads the settings file as the program does" \
    bash -c "test \$('$R' --ini '$T/s.ini' --size 100x100 -o - --format trace | grep -c ^Ellipse) -eq 11"
# Read once for all its keys.
if strace -o /dev/null true 2>/dev/null; then
    strace -f -e trace=open,openat -o "$T/opens" "$R" --ini "$T/s.ini" --size 100x100 -o - --format trace >/dev/null
    check "--ini: the settings file is opened once" test "$(grep -c 's\.ini"' "$T/opens")" -eq 1
else
    echo "# strace cannot run here: the count of opens is not checked"
fi
check "--set applies after --ini" \
    bash -c "test \$('$R' --ini '$T/s.ini' --set POLAR.MMAJOR=3 --size 100x100 -o - --format trace | grep -c ^Ellipse) -eq 16"

# Errors: one line on stderr naming the fault, status 2, no file.
bad() { # description, args...
    refused "$T/out.png" "$1" "$R" "${@:2}"
}
bad "unknown option" --bogus --size 10x10 -o "$T/out.png"
bad "bad size" --size 10y10 -o "$T/out.png"
bad "negative size" --size -5x10 -o "$T/out.png"
bad "unknown paper" --paper A9 -o "$T/out.png"
bad "bad dpi" --paper A4 --dpi 0 -o "$T/out.png"
bad "unknown setting" --set LINLOG.NOPE=1 --size 10x10 -o "$T/out.png"
bad "value out of range" --set LINLOG.XMAJOR=70000 --size 10x10 -o "$T/out.png"
bad "unknown format" --size 10x10 --format gif -o "$T/out.png"
bad "empty png" --size 0x10 -o "$T/out.png"
bad "a missing --ini file" --ini "$T/none.ini" --size 10x10 -o "$T/out.png"
bad "a directory as --ini" --ini "$T" --size 10x10 -o "$T/out.png"
bad "a bare number for a length" --paper A4 --cell 5 -o "$T/out.png"
bad "an unknown unit" --paper A4 --cell 5px -o "$T/out.png"
bad "a zero length" --paper A4 --cycle 0mm -o "$T/out.png"
bad "a negative length" --paper A4 --margin -1cm -o "$T/out.png"
bad "a line width without its unit" --paper A4 --line-width 0.1mm,0.5 -o "$T/out.png"
bad "a cell too large for one division" --paper A4 --cell 2cm -o "$T/out.png"
bad "a cycle too large for the sheet" --paper A4 --set LINLOG.XLIN=0 --cycle 200mm -o "$T/out.png"
bad "a margin that leaves no room" --paper A5 --margin 80mm -o "$T/out.png"
bad "cells narrower than the lines" --paper A4 --cell 0.01mm -o "$T/out.png"
bad "an unknown colour" --paper A4 --color bluish -o "$T/out.png"
bad "a short hex colour" --paper A4 --major-color '#12345' -o "$T/out.png"
bad "labels in a trace" --paper A4 --labels --format trace -o "$T/out.png"
bad "lines wider than the cells they rule" --paper A4 --set LINLOG.XMAJOR=32767 \
    --line-width 500pt -o "$T/out.png"
bad "polar radials wider than their cells" --size 2000x2000 --set TYPE.LINLOG=0 \
    --set POLAR.RMAJOR=3600 --line-width 0.5mm,5mm -o "$T/out.png"
truncate -s 2M "$T/big.ini"
bad "a settings file beyond 1 MB" --ini "$T/big.ini" --size 10x10 -o "$T/out.png"
mkfifo "$T/fifo.ini"
bad "a FIFO as --ini" --ini "$T/fifo.ini" --size 10x10 -o "$T/out.png"
check "a bad length names the option and what it accepts" \
    bash -c "'$R' --paper A4 --cell 5 -o '$T/out.pdf' 2>&1 | grep -qx \"rulivane-render: --cell wants a length greater than 0 with a unit (mm, cm, in, pt), not '5'\""
check "a bad colour names the option and what it accepts" \
    bash -c "'$R' --paper A4 --color bluish -o '$T/out.pdf' 2>&1 | grep -q -- '--color wants #rrggbb or an SVG colour name'"
check "a pen too wide says so and how wide the cells are" \
    bash -c "'$R' --paper A4 --line-width 1in -o '$T/out.png' 2>&1 | grep -qx 'rulivane-render: --line-width: lines 50.8 mm wide are wider than the spacing of the lines (1.893 mm): give thinner lines or fewer lines'"
check "the window's pixels: a pen too wide says so in pixels" \
    bash -c "'$R' --size 2000x2000 --line-width 1in -o '$T/out.png' 2>&1 | grep -qx 'rulivane-render: --line-width: lines 300 pixels wide are wider than the cells they rule (20 pixels): give thinner lines, larger cells or fewer divisions'"
check "lines as wide as they may be are ruled" \
    "$R" --paper A4 --cell 5mm --line-width 4.5mm,4.5mm -o "$T/out.png"

# Standard output that no one reads any more: one line and status 2, not
# death by SIGPIPE.
check "a closed pipe on standard output: status 2 and one line" python3 -c "
import os, subprocess, sys
r, w = os.pipe()
os.close(r)
p = subprocess.run(['$R', '--size', '300x300', '--format', 'png', '-o', '-'], stdout=w,
                   stderr=subprocess.PIPE)
sys.exit(not (p.returncode == 2 and
              p.stderr == b'rulivane-render: cannot write to standard output: Broken pipe\\n'))"

# Labels on a page with too small a margin: the margin is widened for
# them, in one line on stderr, and they are text in a PDF and ink in a
# picture.
"$R" --paper A4 --set LINLOG.XLIN=0 --labels --margin 1mm -o "$T/labels.pdf" 2>"$T/err"
check "labels without a margin: written" test $? -eq 0
check "labels without a margin: one line says the margin is widened" \
    bash -c "test \$(wc -l <'$T/err') -eq 1 && grep -q 'margin is widened to [0-9.]* mm' '$T/err'"
check "labels without a margin: the cycle numbers are text on the page" \
    bash -c "pdftotext -raw '$T/labels.pdf' - | tr -d ' \n' | grep -q '^123456781234567812345678'"
"$R" --paper A4 --set LINLOG.XLIN=0 --labels --margin 1mm -o "$T/labels.png" 2>"$T/err"
check "labels in a picture: written" test $? -eq 0
check "labels in a picture: the same one line, nothing from Qt" \
    bash -c "test \$(wc -l <'$T/err') -eq 1 && grep -q 'margin is widened' '$T/err'"
"$R" --paper A4 --set LINLOG.XLIN=0 --cycle 50mm --labels -o "$T/room.pdf" 2>"$T/err"
check "labels with room enough: nothing on stderr" test ! -s "$T/err"

# Paper to scale in a picture: colours in a palette of just them, the
# ruling in whole pixels (the measurements are in render_scale_test).
"$R" --paper A4 --cell 5mm --color '#1f5fbf' -o "$T/blue.png"
check "one colour on white is a 1-bit palette" bash -c "file '$T/blue.png' | grep -q '1-bit colormap'"
"$R" --paper A4 --cell 5mm --color '#1f5fbf' --major-color red -o "$T/two.png"
check "two colours on white are a 2-bit palette of just them" \
    bash -c "file '$T/two.png' | grep -q '2-bit colormap' && test \"\$(convert '$T/two.png' -format '%k' info:)\" = 3"
"$R" --paper A4 --dpi 254 --cell 5mm --format trace -o "$T/cells.trace"
check "5 mm cells at 254 dpi are 50 pixels, five divisions in 277 mm" \
    bash -c "head -5 '$T/cells.trace' | tr '\n' '|' | grep -qx 'SelectObject major|MoveTo 0 2500|LineTo 0 0|SelectObject minor|MoveTo 50 2500|'"

check "an unwritable output fails with status 2" bash -c "'$R' --size 10x10 -o /nonexistent/dir/x.png 2>/dev/null; test \$? -eq 2"
check "--help and --version" bash -c "'$R' --help | grep -q usage && '$R' --version | grep -q '^rulivane-render [0-9]'"

# An existing file is replaced whole or not at all.
echo old >"$T/keep.png"
"$R" --size 0x0 -o "$T/keep.png" 2>/dev/null
check "a failed render leaves the old file" grep -qx old "$T/keep.png"

finish
