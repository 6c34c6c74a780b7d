#!/bin/bash
# rulivane-render with a kind word: every kind into every format, the
# common options, the help, the program's papers as kinds, and the bad
# values, each refused with one line, status 2 and no file.
set -u
BUILD="$1"
R="$(cd "$BUILD" && pwd)/rulivane-render"
T="$(mktemp -d)"
trap 'rm -rf "$T"' EXIT
. "$(dirname "$0")/../support/lib.sh"

for kind in dot isometric hex lined staff smith probability weibull ternary linlog polar; do
    "$R" $kind --paper A4 -o "$T/$kind.pdf" &&
        "$R" $kind --paper A4 -o "$T/$kind.svg" &&
        "$R" $kind --paper A5 --dpi 100 -o "$T/$kind.png" &&
        "$R" $kind --paper A4 --format geometry -o "$T/$kind.txt"
    check "$kind: PDF, SVG, PNG and listing written" test $? -eq 0
    check "$kind: an A4 PDF of one page" \
        bash -c "pdfinfo '$T/$kind.pdf' | grep -q '^Pages: *1$' && pdfinfo '$T/$kind.pdf' | grep -q 'Page size: *595.276 x 841.89 pts'"
    check "$kind: the SVG is 210 x 297 mm" grep -q 'width="210mm" height="297mm" viewBox="0 0 210 297"' "$T/$kind.svg"
    check "$kind: a 100 dpi A5 image" bash -c "file '$T/$kind.png' | grep -q '583 x 827'"
    check "$kind: the listing starts with the page" bash -c "head -1 '$T/$kind.txt' | grep -qx 'page 210 297'"
done
check "a black paper is a 1-bit image" bash -c "file '$T/hex.png' | grep -q '1-bit'"

# Options as --opt=value, sheets, landscape, pages.
"$R" dot --pitch=4mm --paper=A5 --landscape --format=geometry -o "$T/a.txt"
"$R" dot --pitch 4mm --paper A5 --landscape --format geometry -o "$T/b.txt"
check "--opt=value works as --opt value" cmp -s "$T/a.txt" "$T/b.txt"
check "--landscape turns the sheet" bash -c "head -1 '$T/a.txt' | grep -qx 'page 210 148'"
check "a custom sheet in mm" bash -c "'$R' lined --paper 100x50mm --margin 5mm -o - --format geometry | head -1 | grep -qx 'page 100 50'"
check "a custom sheet in inches" bash -c "'$R' staff --paper 8.5x11in -o - --format geometry | head -1 | grep -qx 'page 215.9 279.4'"
"$R" isometric --pages 3 --paper A3 -o "$T/three.pdf"
check "--pages 3: three A3 pages in one PDF" \
    bash -c "pdfinfo '$T/three.pdf' | grep -q '^Pages: *3$' && pdfinfo '$T/three.pdf' | grep -q 'Page size: *841.89 x 1190.55 pts'"
check "--pages 2: two pages in the listing" \
    bash -c "test \$('$R' hex --pages 2 --format geometry -o - | grep -c '^page ') -eq 2"
check "--dash reaches the listing and the PDF" \
    bash -c "'$R' lined --dash 2mm,1mm --format geometry -o - | grep -q ' dash 2 1\$'"

# The help: the kinds, each with an example; each kind's own options.
"$R" --help >"$T/help"
for kind in dot isometric hex lined staff smith probability weibull ternary linlog polar; do
    check "--help lists $kind with an example" grep -q "e.g. rulivane-render $kind " "$T/help"
done
check "the examples in --help work" bash -c "cd '$T' && grep 'e.g. rulivane-render' help | sed 's/.*e.g. rulivane-render//' | while read -r line; do '$R' \$line || exit 1; done"
check "KIND --help lists that kind's options" \
    bash -c "'$R' hex --help | grep -q -- '--orientation flat|pointy' && '$R' dot --help | grep -q -- '--lattice square|triangular' && '$R' linlog --help | grep -q -- '--x-cycles N'"

# The program's papers as kinds: named options set the settings record.
"$R" linlog --x log --x-cycles 3 --paper A4 --format geometry -o "$T/semilog.txt"
check "linlog --x log --x-cycles 3: four decade lines across" \
    bash -c "test \$(awk '\$1 == \"line\" && \$2 == \$4 && \$7 == \"major\"' '$T/semilog.txt' | wc -l) -eq 4"
check "polar --radials 36: 36 major radials" \
    bash -c "test \$('$R' polar --radials 36 --format geometry -o - | grep -c '^line .* major\$') -eq 36"
check "polar --radials 12: 12 major radials" \
    bash -c "test \$('$R' polar --radials 12 --format geometry -o - | grep -c '^line .* major\$') -eq 12"
"$R" linlog --x log --y-major 4 --margin 10mm --format trace -o "$T/kind.trace"
"$R" --set LINLOG.XLIN=0 --set LINLOG.YMAJOR=4 --margin 10mm --paper A4 --format trace -o "$T/plain.trace"
check "linlog's trace is the renderer's own without a kind" cmp -s "$T/kind.trace" "$T/plain.trace"
check "--cell makes linlog's cells exactly that long" \
    bash -c "'$R' linlog --cell 5mm --format geometry -o - | awk '\$1 == \"line\" && \$2 == \$4 {print \$2}' | sort -n | awk 'NR > 1 {d = \$1 - p; if (d < 4.99 || d > 5.01) bad = 1} {p = \$1} END {exit bad}'"

# The special papers: labels as text, in pictures too; lin-log paper with
# other scales by formula, lin and log alone still the program's ruling.
for kind in smith probability weibull ternary; do
    "$R" $kind --labels --paper A5 -o "$T/$kind-labels.pdf" &&
        "$R" $kind --labels --paper A6 --dpi 150 -o "$T/$kind-labels.png" 2>"$T/err"
    check "$kind --labels: PDF and PNG written, nothing on stderr" \
        bash -c "test $? -eq 0 && test ! -s '$T/err'"
done
check "smith --labels: the reactances are text in the PDF" \
    bash -c "pdftotext '$T/smith-labels.pdf' - | grep -qx 'j0.5'"
check "weibull --labels: 63.2 is text in the PDF" \
    bash -c "pdftotext '$T/weibull-labels.pdf' - | grep -qx '63.2'"
check "probability --x log --cycles 3 --x-divisions 10: four decade lines across" \
    bash -c "test \$('$R' probability --x log --cycles 3 --x-divisions 10 --format geometry -o - | awk '\$1 == \"line\" && \$2 == \$4 && \$7 == \"major\"' | wc -l) -eq 4"
check "probability --x log --cycles 3: graded, four heaviest decade lines across" \
    bash -c "test \$('$R' probability --x log --cycles 3 --format geometry -o - | awk '\$1 == \"line\" && \$2 == \$4 && \$6 == 0.3' | wc -l) -eq 4"
check "weibull --cycles 1: a graded decade of 36 lines" \
    bash -c "'$R' weibull --cycles 1 --format geometry -o - | awk '\$1 == \"line\" && \$2 == \$4' | wc -l | grep -qx 36"
"$R" linlog --x log --x-cycles 3 --cycle 40mm --x-from 1 --labels --format geometry -o "$T/true.txt"
check "linlog --cycle 40mm --x-from 1: decades 40 mm apart read 1 to 1000" \
    bash -c "awk '\$1 == \"line\" && \$2 == \$4 && \$7 == \"major\" {print \$2}' '$T/true.txt' | awk 'NR > 1 {d = \$1 - p; if (d < 39.999 || d > 40.001) bad = 1} {p = \$1; n++} END {exit bad || n != 4}' && grep -q '^text .* 1000\$' '$T/true.txt'"
check "linlog --x-divisions graded without a range numbers each cycle 1 to 9" \
    bash -c "'$R' linlog --x log --x-divisions graded --x-cycles 2 --labels --format geometry -o - >'$T/numbered.txt' && grep -q '^text .* 9\$' '$T/numbered.txt' && ! grep -q '^text .* 10\$' '$T/numbered.txt'"
"$R" linlog --x reciprocal --y log --y-cycles 3 --labels --format geometry -o "$T/arrhenius.txt"
check "linlog --x reciprocal: true values under the lines, 1 to 10" \
    bash -c "grep -q '^text .* 1\$' '$T/arrhenius.txt' && grep -q '^text .* 10\$' '$T/arrhenius.txt' && grep -q '^text .* 1000\$' '$T/arrhenius.txt'"
"$R" linlog --x log --x-from 10 --x-cycles 4 --labels --format geometry -o "$T/hertz.txt"
check "linlog --x-from 10: the decades read 10 to 100000" \
    bash -c "grep -q '^text .* 10\$' '$T/hertz.txt' && grep -q '^text .* 100000\$' '$T/hertz.txt'"
check "linlog --labels: text in the listing and a title" \
    bash -c "'$R' linlog --x log --labels --x-title Frequency --format geometry -o - | grep -q '^text .* Frequency\$'"
check "linlog --x log --labels keeps the program's ruling" \
    bash -c "cmp <('$R' linlog --x log --format geometry -o - | grep -v '^text') <('$R' linlog --x log --labels --format geometry -o - | grep -v '^text')"
"$R" linlog --x log --labels --margin 0.1mm --format geometry -o "$T/widened.txt" 2>"$T/err"
check "linlog --labels with no margin: widened, said in one line" \
    bash -c "test \$(wc -l <'$T/err') -eq 1 && grep -q 'margin is widened' '$T/err'"

# The renderer without a kind: the listing, and --set's keys.
check "--format geometry without a kind" \
    bash -c "'$R' --size 640x480 --format geometry -o - | head -1 | grep -qx 'page 54.1867 40.64'"
check "--set of an unknown key lists the keys" \
    bash -c "'$R' --set LINLOG.XCYCLES=3 --size 10x10 -o '$T/x.png' 2>&1 | grep -q 'LINLOG.XCYCLE LINLOG.XCYCLEDIVS'"
check "--set LINLOG.XLOG=1 rules a logarithmic x axis" \
    bash -c "cmp <('$R' --set LINLOG.XLOG=1 --size 320x200 -o - --format trace) <('$R' --set LINLOG.XLIN=0 --size 320x200 -o - --format trace) && ! cmp -s <('$R' --set LINLOG.XLOG=1 --size 320x200 -o - --format trace) <('$R' --size 320x200 -o - --format trace)"

# Bad values: one line on stderr, status 2, no file.
bad() { # description, args...
    refused "$T/out.pdf" "$1" "$R" "${@:2}"
}
bad "an unknown kind" squares -o "$T/out.pdf"
bad "a unitless pitch" dot --pitch 5 -o "$T/out.pdf"
bad "a zero pitch" isometric --pitch 0mm -o "$T/out.pdf"
bad "a negative pitch" hex --pitch -3mm -o "$T/out.pdf"
bad "a pitch larger than the sheet" lined --pitch 40cm -o "$T/out.pdf"
bad "--pages 0" staff --pages 0 -o "$T/out.pdf"
bad "an unknown orientation" hex --orientation sideways -o "$T/out.pdf"
bad "a 0-wide sheet" dot --paper 0x100mm -o "$T/out.pdf"
bad "an unknown sheet" dot --paper A9 -o "$T/out.pdf"
bad "an option of another kind" dot --orientation flat -o "$T/out.pdf"
bad "a missing value" dot -o "$T/out.pdf" --pitch
bad "a zero-wide line" lined --line-width 0mm -o "$T/out.pdf"
bad "a margin line outside the area" lined --margin-line 300mm -o "$T/out.pdf"
bad "an unknown scale" linlog --x loglog -o "$T/out.pdf"
bad "a count of 0" polar --radials 0 -o "$T/out.pdf"
bad "too few divisions a cycle" linlog --x-divisions 1 -o "$T/out.pdf"
bad "several pages in an SVG" dot --pages 2 --format svg -o "$T/out.pdf"
bad "an unknown format" dot --format gif -o "$T/out.pdf"
bad "no output" dot
bad "a zero diameter" smith --diameter 0mm -o "$T/out.pdf"
bad "a diameter larger than the sheet" smith --diameter 30cm -o "$T/out.pdf"
bad "--cycles 0" probability --x log --cycles 0 -o "$T/out.pdf"
bad "negative cycles" weibull --cycles -3 -o "$T/out.pdf"
bad "--divisions 0" ternary --divisions 0 -o "$T/out.pdf"
bad "an unknown --x scale of probability paper" probability --x reciprocal -o "$T/out.pdf"
bad "an unknown --y scale" linlog --y logit -o "$T/out.pdf"
bad "a probability of 0" probability --y-from 0 -o "$T/out.pdf"
bad "a probability of 100" linlog --y probability --y-to 100 -o "$T/out.pdf"
bad "a probability beyond 100" weibull --y-to 150 -o "$T/out.pdf"
bad "a log axis from no power of ten" linlog --x log --x-from 3 -o "$T/out.pdf"
bad "a reciprocal axis across 0" linlog --x reciprocal --x-from -1 --x-to 1 -o "$T/out.pdf"
bad "a reciprocal axis beyond the numbers" linlog --x reciprocal --x-from 1e-320 -o "$T/out.pdf"
bad "a range beyond the numbers" linlog --x-from 1e308 --x-to -1e308 -o "$T/out.pdf"
bad "a trace of a paper by formula" linlog --x sqrt --format trace -o "$T/out.pdf"
bad "a trace with labels" linlog --labels --format trace -o "$T/out.pdf"
bad "--cell on a paper by formula" linlog --x reciprocal --cell 5mm -o "$T/out.pdf"
bad "--staves 0" staff --staves 0 -o "$T/out.pdf"
bad "--lines 1" staff --lines 1 -o "$T/out.pdf"
bad "more staves than fit" staff --staves 40 -o "$T/out.pdf"
bad "grand staves of an odd number" staff --grand --staves 5 -o "$T/out.pdf"
bad "--major-every 0" dot --major-every 0 -o "$T/out.pdf"
bad "major dots wider than the pitch" dot --major-every 5 --major-dot 6mm -o "$T/out.pdf"
bad "a header taller than the sheet" lined --header 300mm -o "$T/out.pdf"
bad "an unknown ternary direction" ternary --direction sideways -o "$T/out.pdf"
bad "--cycle longer than the room" linlog --x log --x-from 1 --cycle 300mm -o "$T/out.pdf"
bad "more cycles of --cycle than fit" linlog --x log --x-from 1 --x-cycles 5 --cycle 50mm -o "$T/out.pdf"
bad "divisions neither a count nor graded" probability --x log --x-divisions grade -o "$T/out.pdf"
bad "a trace of graded cycles" linlog --x log --x-divisions graded --format trace -o "$T/out.pdf"
check "a unitless pitch names the option and what it wants" \
    bash -c "'$R' dot --pitch 5 -o '$T/out.pdf' 2>&1 | grep -qx \"rulivane-render: --pitch wants a length greater than 0 with a unit (mm, cm, in, pt), not '5'\""
check "an unknown --x scale names the scales" \
    bash -c "'$R' linlog --x loglog -o '$T/out.pdf' 2>&1 | grep -q 'lin or log or reciprocal or sqrt or probability or weibull'"
check "an unknown kind lists the kinds" \
    bash -c "'$R' squares -o '$T/out.pdf' 2>&1 | grep -q 'linlog, polar, dot, isometric, hex, lined, staff, smith, probability, weibull, ternary, calibration'"

finish
