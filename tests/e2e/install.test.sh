#!/bin/bash
# The installed program: cmake --install into a temporary prefix, the files
# of a native desktop program, the installed renderer and the installed
# program finding its help, and the Debian package as a distribution would
# ship it (lintian, AppStream).
set -u
BUILD="$(cd "$1" && pwd)"
SRC="$(cd "${2:-$(dirname "$0")/..}" && pwd)"
T="$(mktemp -d)"
. "$(dirname "$0")/../support/lib.sh"

P="$T/prefix"
# The id the desktop entry and the AppStream metadata are installed under.
APP_ID=$(sed -n 's/^RULIVANE_APP_ID:STRING=//p' "$BUILD/CMakeCache.txt")
cmake --install "$BUILD" --prefix "$P" >"$T/install.log" 2>&1
check "cmake --install succeeds" test $? -eq 0
for f in bin/rulivane bin/rulivane-render share/rulivane/help/rulivane.hlp share/rulivane/help/kind-smith.png \
    share/applications/$APP_ID.desktop share/icons/hicolor/scalable/apps/rulivane.svg \
    share/icons/hicolor/32x32/apps/rulivane.png share/icons/hicolor/48x48/apps/rulivane.png \
    share/icons/hicolor/128x128/apps/rulivane.png share/icons/hicolor/256x256/apps/rulivane.png \
    share/man/man1/rulivane.1.gz share/man/man1/rulivane-render.1.gz \
    share/doc/rulivane/copyright share/doc/rulivane/changelog.gz \
    share/metainfo/$APP_ID.metainfo.xml share/bash-completion/completions/rulivane-render \
    share/zsh/vendor-completions/_rulivane-render; do
    check "installs $f" test -s "$P/$f"
done
check "the icons have their sizes" bash -c "file '$P/share/icons/hicolor/48x48/apps/rulivane.png' | grep -q '48 x 48'"
check "the desktop entry validates" desktop-file-validate "$P/share/applications/$APP_ID.desktop"
for page in rulivane rulivane-render; do
    check "the man page $page.1 formats without a warning" \
        bash -c "LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l '$P/share/man/man1/$page.1.gz' 2>&1 >'$T/$page.txt' | diff /dev/null - && grep -q '$page' '$T/$page.txt'"
done
# The completion bash loads for the command by its name, and zsh's by its
# #compdef line.
check "the installed bash completion is rulivane-render's" \
    bash -c ". '$P/share/bash-completion/completions/rulivane-render' && complete -p rulivane-render"
check "the installed zsh completion is rulivane-render's" \
    grep -qx '#compdef rulivane-render' "$P/share/zsh/vendor-completions/_rulivane-render"
# gzip -n: no file name and no time in the header (flags 0, mtime 0), so
# the same source gives the same bytes.
for f in man/man1/rulivane.1.gz man/man1/rulivane-render.1.gz doc/rulivane/changelog.gz; do
    check "$f is compressed reproducibly" \
        test "$(od -An -tu1 -N8 "$P/share/$f" | tr -s ' ')" = " 31 139 8 0 0 0 0 0"
done

# The copyright file carries LICENSE's holder and its text word for word.
C="$P/share/doc/rulivane/copyright"
check "the copyright file is in the machine-readable format" \
    grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$C"
check "the copyright file names LICENSE's holder" \
    grep -qx "Copyright: $(sed -n 's/^Copyright (c) //p' "$SRC/LICENSE")" "$C"
sed '1,/^Copyright (c)/d' "$SRC/LICENSE" | sed '/./,$!d' >"$T/license.txt"
sed '1,/^License: Expat$/d; s/^ //; s/^\.$//' "$C" >"$T/copyright.txt"
check "the copyright file holds LICENSE's text" diff -u "$T/license.txt" "$T/copyright.txt"

# One version everywhere: the program, the changelog's latest entry and
# the latest release in the AppStream metadata.
zcat "$P/share/doc/rulivane/changelog.gz" >"$T/changelog"
VERSION=$("$P/bin/rulivane-render" --version | sed -n 's/^rulivane-render //p')
check "the changelog's latest entry is version $VERSION" \
    test "$(dpkg-parsechangelog -l "$T/changelog" -S Version)" = "$VERSION"
check "the AppStream metadata's latest release is version $VERSION" \
    bash -c "grep -o '<release version=\"[^\"]*\"' '$P/share/metainfo/$APP_ID.metainfo.xml' | head -1 | grep -qF '\"$VERSION\"'"
SHOT=$(sed -n 's|.*<image>.*/\([^/<]*\)</image>.*|\1|p' "$P/share/metainfo/$APP_ID.metainfo.xml")
check "the AppStream screenshot is one of docs/" test -n "$SHOT" -a -s "$SRC/docs/$SHOT"

# Moved away from where it was installed, so nothing can come from the
# build or source tree by a remembered path.
mv "$P" "$T/moved"
P="$T/moved"
(cd "$T" && "$P/bin/rulivane-render" --paper A4 -o x.pdf)
check "the installed renderer writes an A4 PDF" bash -c "pdfinfo '$T/x.pdf' | grep -q 'Page size: *595.276 x 841.89'"

# The installed program opens a help topic from the installed help file.
if command -v Xvfb >/dev/null && command -v xdotool >/dev/null; then
    start_x_session /dev/null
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
    check "the package depends on the Qt 6 libraries and libcups it uses" \
        bash -c "dpkg-deb -f '$DEB' Depends | grep -q libqt6widgets6 && dpkg-deb -f '$DEB' Depends | grep -q libcups2 && dpkg-deb -f '$DEB' Depends | grep -q qt6-qpa-plugins"
    check "the package recommends CUPS" bash -c "dpkg-deb -f '$DEB' Recommends | grep -q cups"
    dpkg-deb -x "$DEB" "$T/deb"
    dpkg-deb -c "$DEB" >"$T/contents"
    for f in share/bash-completion/completions/rulivane-render share/zsh/vendor-completions/_rulivane-render \
        share/man/man1/rulivane-render.1.gz; do
        check "the package carries /usr/$f" grep -q " \./usr/$f\$" "$T/contents"
    done
    check "the package installs under /usr" test -x "$T/deb/usr/bin/rulivane" -a -s "$T/deb/usr/share/rulivane/help/rulivane.hlp" -a -s "$T/deb/usr/share/rulivane/help/calibration-sheet.png"
    (cd "$T" && "$T/deb/usr/bin/rulivane-render" --paper A4 -o y.pdf)
    check "the packaged renderer writes an A4 PDF" bash -c "pdfinfo '$T/y.pdf' | grep -q '^Pages: *1'"
    check "the package is version $VERSION" test "$(dpkg-deb -f "$DEB" Version)" = "$VERSION"
    # Stripped, the two programs (each with the paper engine's kinds, the
    # window's and the renderer's) make a package of about 1.2 MB; with
    # their debugging information it would be some 20 MB.
    check "the package's programs are stripped" bash -c \
        "file '$T/deb/usr/bin/rulivane' '$T/deb/usr/bin/rulivane-render' | grep -c ', stripped' | grep -qx 2"
    check "the package is under 2 MB" test "$(stat -c %s "$DEB")" -lt 2097152
    # Debian control folds the long description with exactly one space.
    check "the description's lines are folded as Debian control expects" \
        bash -c "dpkg-deb -f '$DEB' Description | tail -n +2 | grep -q . && ! dpkg-deb -f '$DEB' Description | tail -n +2 | grep -qv '^ [^ ]'"
    check "apt would install the package with its dependencies" \
        bash -c "apt-get install -s '$DEB' 2>/dev/null | grep -q '^Inst rulivane '"

    # Any lintian error or warning fails, unless the package overrides it.
    if command -v lintian >/dev/null; then
        lintian --fail-on error,warning "$DEB" >"$T/lintian.log" 2>&1
        check "lintian reports no error and no warning" test $? -eq 0 ||
            sed 's/^/# /' "$T/lintian.log"
    else
        check "lintian is installed (scripts/install-deps)" false
    fi

    # AppStream over the installed tree, which also finds the desktop entry
    # the metadata launches.
    if command -v appstreamcli >/dev/null; then
        appstreamcli validate-tree --no-net \
            "$T/deb" >"$T/appstream.log" 2>&1
        check "appstreamcli validates the installed metadata" test $? -eq 0 ||
            sed 's/^/# /' "$T/appstream.log"
    else
        check "appstreamcli is installed (scripts/install-deps)" false
    fi
fi

rm -rf "$T"
finish
