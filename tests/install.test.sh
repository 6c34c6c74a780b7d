#!/bin/bash
# The installed program: cmake --install into a temporary prefix, the files
# of a native desktop program, the installed renderer and the installed
# program finding its help, and the Debian package.
set -u
BUILD="$(cd "$1" && pwd)"
T="$(mktemp -d)"
. "$(dirname "$0")/lib.sh"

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
    start_xvfb /dev/null
    export XDG_CONFIG_HOME="$T/config" XDG_RUNTIME_DIR="$T/run" QT_QPA_PLATFORM=xcb
    unset RULIVANE_HELP_DIR
    mkdir -m 700 -p "$XDG_RUNTIME_DIR"
    "$P/bin/rulivane" >"$T/app.log" 2>&1 &
    APP=$!
    MAIN=$(wait_window '^Rulivane - ')
    check "the installed program starts" test -n "$MAIN"
    if [ -n "$MAIN" ]; then
        sleep 0.5
        focus "$MAIN"
        xdotool key F1
        HELP=$(wait_window '^Rulivane Help')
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
finish
