#!/bin/bash
# The renderer and the benchmark load no window system's widgets, no Qt
# print support and no libcups (the renderer loads libcups only when it
# prints): read from what the dynamic loader resolves for them.
#   loaded_libraries.test.sh BUILD SOURCE
. "$(dirname "$0")/../support/lib.sh"
BUILD="$1"
command -v ldd >/dev/null || skip "ldd is needed"

none_of() { # program
    ! ldd "$1" | grep -E 'libQt6Widgets|libQt6PrintSupport|libcups'
}
check "the renderer loads neither Qt Widgets, Qt Print Support nor libcups" \
    none_of "$BUILD/rulivane-render"
if [ -x "$BUILD/bench/rulivane-bench" ]; then
    check "the benchmark loads neither Qt Widgets, Qt Print Support nor libcups" \
        none_of "$BUILD/bench/rulivane-bench"
fi
finish
