#!/bin/bash
# rulivane-render's man page and shell completion, as the build writes them
# from the registry: the page's list of each kind's options, and the
# completion of bash, sourced and run on command lines as bash runs it, and
# of zsh, through an interactive zsh's own completion system. The kinds,
# each kind's options and its choices are read back from the renderer
# itself (its refusal of an unknown kind, KIND --help), so every kind of the
# registry is checked; printer queues come from a stand-in lpstat.
#   render_docs.test.sh BUILD SOURCE
. "$(dirname "$0")/../support/lib.sh"
BUILD="$1"
RENDER="$BUILD/rulivane-render"
BASH_FILE="$BUILD/completion/rulivane-render"
ZSH_FILE="$BUILD/completion/_rulivane-render"
T="$(mktemp -d)"
trap 'rm -rf "$T"' EXIT

mkdir "$T/bin" "$T/files"
printf '#!/bin/sh\n[ "$1" = -e ] && printf "Office\\nLab_Printer\\n"\n' >"$T/bin/lpstat"
chmod +x "$T/bin/lpstat"
export PATH="$T/bin:$PATH"
touch "$T/files/grid.pdf" "$T/files/settings.ini"

# The kinds, as the renderer names them when it refuses another, and the
# help of each.
KINDS=$("$RENDER" no-such-kind 2>&1 | sed -n "s/.*unknown kind 'no-such-kind' (\(.*\); see --help).*/\1/p" | tr -d ,)
check "the renderer lists its kinds" test -n "$KINDS"
for kind in $KINDS; do
    "$RENDER" "$kind" --help >"$T/help-$kind"
done

# --- the man page ----------------------------------------------------------
PAGE="$BUILD/generated/rulivane-render.1"
"$BUILD/tools/make-render-docs/make-render-docs" "$T/bash" "$T/zsh" \
    "$2/man/rulivane-render.1.in" "$T/page"
check "the page and the completion are written the same each time" \
    bash -c "cmp '$T/page' '$PAGE' && cmp '$T/bash' '$BASH_FILE' && cmp '$T/zsh' '$ZSH_FILE'"
LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$PAGE" >"$T/page.txt" 2>"$T/man.log"
check "man formats the page without a warning" test ! -s "$T/man.log" || sed 's/^/# /' "$T/man.log"
# Each option that the page's KINDS lists (as a tag, not in the prose),
# with the kind whose entry lists it, or "every" for the list of the
# options every kind takes.
awk '/^\.SH KINDS/ { on = 1; next }
    /^\.SH / { on = 0 }
    on && tag && /^\.B [a-z]+$/ { kind = $2 }
    on && /^Every kind takes/ { kind = "every" }
    on && tag && kind != "" && /^\.BI? \\-/ { gsub(/\\-/, "-", $2); print kind, $2 }
    { tag = $0 == ".TP" }' "$PAGE" >"$T/listed"
for kind in $KINDS; do
    sed -n 's/^  \(--\?[a-z][a-z-]*\).*/\1/p' "$T/help-$kind" | grep -vx -- --help |
        while read -r option; do
            grep -qx -e "$kind $option" -e "every $option" "$T/listed" || echo "$option"
        done >"$T/unlisted"
    check "the page lists every option of $kind --help" test ! -s "$T/unlisted" ||
        sed 's/^/# not listed: /' "$T/unlisted"
done

# --- bash -----------------------------------------------------------------
check "bash reads the completion" bash -n "$BASH_FILE"
check "the completion is bash's for rulivane-render" \
    bash -c ". '$BASH_FILE' && complete -p rulivane-render | grep -qx 'complete -F _rulivane_render rulivane-render'"

# What bash's completion offers for a line, the cursor at its end, one a
# line, sorted: the line split into words as readline splits it (at
# spaces, and around = as COMP_WORDBREAKS says).
offered() { # line
    (
        . "$BASH_FILE"
        read -ra COMP_WORDS <<<"${1//=/ = }"
        [[ $1 == *' ' || $1 == *= ]] && COMP_WORDS+=('')
        COMP_LINE="$1" COMP_POINT=${#1} COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
        _rulivane_render
        printf '%s\n' "${COMPREPLY[@]}" | sort
    )
}
# The long options of a kind's help, one a line; its options of a choice
# of words (--name a|b|c), each with its choices.
help_options() { # kind
    sed -n 's/^  \(--[a-z][a-z-]*\).*/\1/p' "$T/help-$1" | sort -u
}
help_choices() { # kind
    sed -En 's/^  (--[a-z-]+) ([a-z]+(\|[a-z]+)+)( .*)?$/\1 \2/p' "$T/help-$1"
}
offers() { # line, expected words...
    local line="$1"
    shift
    diff <(printf '%s\n' "$@" | sort) <(offered "$line")
}
offers_all() { # line, file of words each of which must be offered
    comm -23 "$2" <(offered "$1") | diff /dev/null -
}

check "bash offers every kind and calibrate first" check "bash completes a kind word" offers "rulivane-render isom" isometric
for kind in $KINDS; do
    help_options "$kind" >"$T/options"
    check "bash offers every option of $kind --help" offers_all "rulivane-render $kind --" "$T/options"
    while read -r option choices; do
        check "bash offers the choices of $kind $option" \
            offers "rulivane-render $kind $option " ${choices//|/ }
        check "bash offers the choices of $kind $option=" \
            offers "rulivane-render $kind $option=" ${choices//|/ }
    done < <(help_choices "$kind")
done
for line in "rulivane-render dot --lattice t:triangular" \
    "rulivane-render dot --lattice=t:triangular" \
    "rulivane-render --paper Le:Legal Letter" \
    "rulivane-render hex --tile A4:A4" \
    "rulivane-render dot --pitch 5:5cm 5in 5mm 5pt" \
    "rulivane-render dot --pitch 12.5m:12.5mm" \
    "rulivane-render dot --pitch m:" \
    "rulivane-render lined --line-width 0.1mm,0.2:0.1mm,0.2cm 0.1mm,0.2in 0.1mm,0.2mm 0.1mm,0.2pt" \
    "rulivane-render smith --admittance-color lightsk:lightskyblue" \
    "rulivane-render dot --printer :Lab_Printer Office" \
    "rulivane-render dot --printer --pi:--pitch" \
    "rulivane-render dot --calibrated-for O:Office" \
    "rulivane-render calibrate :Lab_Printer Office" \
    "rulivane-render calibrate Office --:--help --measured --reset --show" \
    "rulivane-render calibrate --measured 99mm,100mm :Lab_Printer Office" \
    "rulivane-render --in:--ini" \
    "rulivane-render --set LINLOG.XMAJOR=12 --si:--size" \
    "rulivane-render dot -o $T/files/gr:$T/files/grid.pdf" \
    "rulivane-render dot --output=$T/files/gr:$T/files/grid.pdf" \
    "rulivane-render --ini $T/files/se:$T/files/settings.ini" \
    "rulivane-render no-such-kind --:"; do
    check "bash: '${line%%:*}' offers '${line#*:}'" offers "${line%%:*}" ${line#*:}
done

# --- zsh ------------------------------------------------------------------
if ! command -v zsh >/dev/null; then
    check "zsh is installed (scripts/install-deps)" false
    finish
fi
check "zsh reads the completion" zsh -n "$ZSH_FILE"
mkdir "$T/fpath"
cp "$ZSH_FILE" "$T/fpath/"
# Each line typed, then Tab: what completion makes of the line.
cases=(
    "rulivane-render isom|rulivane-render isometric "
    "rulivane-render dot --latt|rulivane-render dot --lattice="
    "rulivane-render dot --lattice tri|rulivane-render dot --lattice triangular "
    "rulivane-render dot --lattice=tri|rulivane-render dot --lattice=triangular "
    "rulivane-render hex --orientation po|rulivane-render hex --orientation pointy "
    "rulivane-render --paper Tab|rulivane-render --paper Tabloid "
    "rulivane-render dot --pitch 5m|rulivane-render dot --pitch 5mm "
    "rulivane-render dot --color lightsk|rulivane-render dot --color lightskyblue "
    "rulivane-render calibrate Off|rulivane-render calibrate Office "
    "rulivane-render calibrate Office --me|rulivane-render calibrate Office --measured="
    "rulivane-render dot --printer Lab|rulivane-render dot --printer Lab_Printer "
    "rulivane-render dot -o $T/files/gr|rulivane-render dot -o $T/files/grid.pdf "
    "rulivane-render --ini $T/files/se|rulivane-render --ini $T/files/settings.ini "
)
# And every option of every kind's help, typed whole: completed as an option
# of that kind (--name= for one that takes a value, "--name " for a flag),
# unless it begins another option's name, when Tab cannot choose.
for kind in $KINDS; do
    sed -En 's/^  (--[a-z][a-z-]*)( ([^ ]+))?.*/\1 \3/p' "$T/help-$kind" >"$T/help"
    while read -r option value; do
        grep -q "^$option-" "$T/help" && continue
        grep -q "^$option[a-z]" "$T/help" && continue
        if [ -n "$value" ]; then
            cases+=("rulivane-render $kind $option|rulivane-render $kind $option=")
        else
            cases+=("rulivane-render $kind $option|rulivane-render $kind $option ")
        fi
    done <"$T/help"
done
for c in "${cases[@]}"; do
    printf '%s\n' "${c%%|*}"
done >"$T/typed"
timeout 60 zsh -f "$(dirname "$0")/complete.zsh" "$T/fpath" <"$T/typed" >"$T/completed" 2>"$T/zsh.log"
check "zsh completes in an interactive shell" test $? -eq 0 || sed 's/^/# /' "$T/zsh.log"
n=0
for c in "${cases[@]}"; do
    n=$((n + 1))
    check "zsh: '${c%%|*}' becomes '${c#*|}'" test "$(sed -n "${n}p" "$T/completed")" = "${c#*|}"
done
finish
