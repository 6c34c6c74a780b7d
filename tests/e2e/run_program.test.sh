#!/bin/bash
# `make run` without a display: one line on how to get one, then the
# current settings' sheet as an A4 PDF and a 1920x1080 PNG, their paths,
# and status 0.
set -u
BUILD="$1"
SOURCE="$2"
T="$(mktemp -d)"
trap 'rm -rf "$T"' EXIT
. "$(dirname "$0")/../support/lib.sh"
command -v pdfinfo >/dev/null || skip "pdfinfo is needed"

# A build directory of the test's own, so the sheet lands in the scratch
# space; the settings say polar paper.
mkdir -p "$T/build" "$T/config/RULIVANE"
ln -s "$(cd "$BUILD" && pwd)/rulivane-render" "$T/build/rulivane-render"
printf '[TYPE]\nLINLOG=0\n' >"$T/config/RULIVANE/RULIVANE.INI"

env -u DISPLAY -u WAYLAND_DISPLAY XDG_CONFIG_HOME="$T/config" \
    timeout 120 bash "$SOURCE/scripts/run-program" "$T/build" >"$T/out" 2>&1
STATUS=$?
sed 's/^/# /' "$T/out"
check "it ends with status 0" test "$STATUS" -eq 0
check "the first line says there is no display and how to get one" \
    bash -c "head -1 '$T/out' | grep -q 'no display.*ssh -X'"
PDF="$(grep '\.pdf$' "$T/out")"
PNG="$(grep '\.png$' "$T/out")"
check "an A4 PDF of one page is named and exists" \
    bash -c "pdfinfo '$PDF' | grep -q '^Pages: *1$' && pdfinfo '$PDF' | grep -q 'Page size: *595.276 x 841.89 pts (A4)'"
check "a 1920x1080 PNG is named and exists" bash -c "file '$PNG' | grep -q 'PNG image data, 1920 x 1080'"
check "the files are under the build directory" bash -c "case '$PDF$PNG' in '$T/build/'*'$T/build/'*) true ;; *) false ;; esac"
"$BUILD/rulivane-render" --set TYPE.LINLOG=0 --size 1920x1080 -o "$T/polar.png"
check "the PNG is the current settings' paper" cmp -s "$PNG" "$T/polar.png"

finish
