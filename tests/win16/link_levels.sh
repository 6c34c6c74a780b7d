#!/bin/bash
# Each module's test programs link that module and the modules under it,
# never a module above it nor the program's libraries: read from the link
# lines CMake wrote into build.ninja.
#   link_levels.sh BUILD/build.ninja
set -euo pipefail
NINJA="$1"
failures=0
# 77: skipped, where the build is not Ninja's.
[ -f "$NINJA" ] || { echo "SKIP: no $NINJA (the link lines are read from a Ninja build)"; exit 77; }

# The libraries one test program links (its link line, whole).
link_line() { # test program
    awk -v target="$1" '
        $1 == "build" && /EXECUTABLE_LINKER/ {
            name = $2; sub(/:$/, "", name)
            if (name ~ ("/" target "$")) { found = 1; next }
        }
        found && /^ *LINK_LIBRARIES = / { print; exit }
        found && /^build / { exit }' "$NINJA"
}

# test program, the module it tests, then the libraries it must not link.
expect() {
    local program="$1" module="$2" line before=$failures
    shift 2
    line="$(link_line "$program")"
    if [ -z "$line" ]; then
        echo "FAILED - $program: no link line in $NINJA"
        failures=$((failures + 1))
        return
    fi
    if [[ "$line" != *"libwin16-$module.a"* ]]; then
        echo "FAILED - $program does not link win16-$module"
        failures=$((failures + 1))
    fi
    for library in "$@" rulivane-program rulivane-core rulivane-paper; do
        if [[ "$line" == *"lib$library.a"* ]]; then
            echo "FAILED - $program links $library, above win16-$module"
            failures=$((failures + 1))
        fi
    done
    [ "$failures" -eq "$before" ] && echo "ok - $program: win16-$module without $* or the program"
    return 0
}

above_kernel=(win16-gdi win16-rc win16-user win16-bwcc win16-commdlg win16-winhelp)
expect profile_test profile win16-kernel "${above_kernel[@]}"
expect kernel_test kernel "${above_kernel[@]}"
for program in painter_dc_test raster_shapes_test printer_page_test; do
    expect "$program" gdi win16-kernel win16-rc win16-user win16-bwcc win16-commdlg win16-winhelp
done
expect rc_test rc win16-kernel win16-gdi win16-user win16-bwcc win16-commdlg win16-winhelp
for program in window_system_test menu_test dialog_indirect_test; do
    expect "$program" user win16-bwcc win16-commdlg win16-winhelp
done
for program in bwcc_test dialog_manager_test; do
    expect "$program" bwcc win16-commdlg win16-winhelp
done
for program in printers_test choose_color_test; do
    expect "$program" commdlg win16-bwcc win16-winhelp
done
for program in winhelp_test help_viewer_place_test; do
    expect "$program" winhelp win16-bwcc win16-commdlg
done
exit $((failures > 0))
