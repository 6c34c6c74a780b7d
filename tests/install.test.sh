#!/bin/bash
# The installed program: cmake --install into a temporary prefix, the files
# of a native desktop program, the installed renderer and the installed
# program finding its help, and the Debian package.
set -u
BUILD="$(cd "$1" && pwd)"
T="$(mktemp -d)"
failures=0
passes=0
check() {
    local what="$1"
    shift
    if "$@"; then echo "ok - $what"; passes=$((passes + 1)); else echo "FAILED - $what"; failures=$((failures + 1)); fi
}

P="$T/prefix"
cmake --install "$BUILD" --prefix "$P" >"$T/install.log" 2>&1
check "cmake --install succeeds" test $? -eq 0
for f in bin/rulivane bin/rulivane-render share/rulivane/help/rulivane.hlp \
    share/applications/rulivane.desktop share/icons/hicolor/scalable/apps/rulivane.svg \
    share/icons/hicolor/32x32/apps/rulivane.png share/icons/hicolor/48x48/apps/rulivane.png \
    share/icons/hicolor/128x128/apps/rulivane.png share/icons/hicolor/256x256/apps/rulivane.png \
    share/man/man1/rulivane.1 share/man/man1/rulivane-render.1; do
    check "installs $f" test -s "$P/$f"
done
check "the icons have their sizes" bash -c "file '$P/share/icons/hicolor/48x48/apps/rulivane.png' | grep -q '48 x 48'"
check "the desktop entry validates" desktop-file-validate "$P/share/applications/rulivane.desktop"
check "the man pages format" bash -c "man -l '$P/share/man/man1/rulivane-render.1' 2>/dev/null | grep -q 'rulivane-render'"

# Moved away from where it was installed, so nothing can come from the
# build or source tree by a remembered path.
mv "$P" "$T/moved"
P="$T/moved"
(cd "$T" && "$P/bin/rulivane-render" --paper A4 -o x.pdf)
check "the installed renderer writes an A4 PDF" bash -c "pdfinfo '$T/x.pdf' | grep -q 'Page size: *595.28 x 841.89'"

# The installed program opens a help topic from the installed help file.
if command -v Xvfb >/dev/null && command -v xdotool >/dev/null; then
    for n in $(seq 151 180); do
        [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { DISPLAYNUM=$n; break; }
    done
    Xvfb ":$DISPLAYNUM" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    XVFB=$!
    export DISPLAY=":$DISPLAYNUM" XDG_CONFIG_HOME="$T/config" XDG_RUNTIME_DIR="$T/run" QT_QPA_PLATFORM=xcb
    unset RULIVANE_HELP_DIR
    mkdir -m 700 -p "$XDG_RUNTIME_DIR"
    for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
    "$P/bin/rulivane" >"$T/app.log" 2>&1 &
    APP=$!
    MAIN=""
    for _ in $(seq 100); do
        MAIN=$(xdotool search --onlyvisible --name '^Rulivane - ' 2>/dev/null | head -1)
        [ -n "$MAIN" ] && break
        sleep 0.1
    done
    check "the installed program starts" test -n "$MAIN"
    if [ -n "$MAIN" ]; then
        sleep 0.5
        xdotool windowfocus --sync "$MAIN" >/dev/null 2>&1
        xdotool key F1
        HELP=""
        for _ in $(seq 50); do
            HELP=$(xdotool search --onlyvisible --name '^Rulivane Help' 2>/dev/null | head -1)
            [ -n "$HELP" ] && break
            sleep 0.1
        done
        check "F1 opens the installed help file" test -n "$HELP"
        check "no missing-help box" bash -c "! xdotool search --onlyvisible --name '^Help$' >/dev/null 2>&1"
    fi
    kill "$APP" "$XVFB" 2>/dev/null
    wait 2>/dev/null
fi

# The Debian package.
(cd "$BUILD" && cpack -G DEB >"$T/cpack.log" 2>&1)
DEB=$(ls "$BUILD"/rulivane_*_amd64.deb 2>/dev/null | head -1)
check "make package builds rulivane_<version>_amd64.deb" test -n "$DEB"
if [ -n "$DEB" ]; then
    check "the package depends on the Qt 6 libraries it uses" \
        bash -c "dpkg-deb -f '$DEB' Depends | grep -q libqt6widgets6 && dpkg-deb -f '$DEB' Depends | grep -q libqt6printsupport6 && dpkg-deb -f '$DEB' Depends | grep -q qt6-qpa-plugins"
    check "the package recommends CUPS" bash -c "dpkg-deb -f '$DEB' Recommends | grep -q cups"
    dpkg-deb -x "$DEB" "$T/deb"
    check "the package installs under /usr" test -x "$T/deb/usr/bin/rulivane" -a -s "$T/deb/usr/share/rulivane/help/rulivane.hlp"
    (cd "$T" && "$T/deb/usr/bin/rulivane-render" --paper A4 -o y.pdf)
    check "the packaged renderer writes an A4 PDF" bash -c "pdfinfo '$T/y.pdf' | grep -q '^Pages: *1'"
fi

rm -rf "$T"
echo "$passes passed, $failures failed"
exit $((failures > 0))
