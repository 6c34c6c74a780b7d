// The bash completion: a table of each first word's options and what their
// values are, and one function that reads the line against it.
#include "tools/make-render-docs/completion.h"

namespace docs {

namespace {

// What the script calls an option's value.
std::string valueWord(const WordOption &o) {
    // Gives the word the reader's case statement matches on. '-' marks an option without a value.
    // Choice carries its words after "choice ", which the reader strips off before offering them.
    // A Queue that may be left out becomes "queue?", and the reader drops it when the current word
    // starts with a dash, so option names are offered instead.
    switch (o.value) {
    case Value::None:
        return "-";
    case Value::Text:
        return "text";
    case Value::Length:
        return "length";
    case Value::Choice:
        return "choice " + joined(o.option.choices);
    case Value::Color:
        return "color";
    case Value::File:
        return "file";
    case Value::Queue:
        return o.optional ? "queue?" : "queue";
    case Value::Sheet:
        return "sheet";
    }
    // Only reached for a value outside the listed enumerators; it is treated like Text, for which
    // the reader offers nothing.
    return "text";
}

// The rest of the script: it reads the line, using the table above it.
const char kReader[] = R"sh(
# The value of the option $1 of the first word: sets value (empty when $1
# is no option of it).
_rulivane_render_value() {
    local i
    value=
    for i in "${!names[@]}"; do
        [[ ${names[i]} == "$1" ]] && value=${values[i]}
    done
}

_rulivane_render() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev= word= option= prefix= value= argument= w
    local -a names values
    local -i i given=0
    COMPREPLY=()
    ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
    # A kind comes first, or calibrate.
    if ((COMP_CWORD == 1)) && [[ $cur != -* ]]; then
        COMPREPLY=($(compgen -W "$_rulivane_render_words" -- "$cur"))
        return
    fi
    [[ ${COMP_WORDS[1]} != -* ]] && word=${COMP_WORDS[1]}
    _rulivane_render_word "$word" || return
    # The option whose value this is: --option VALUE, or --option=VALUE,
    # which bash splits at the = when COMP_WORDBREAKS holds it (the default).
    if [[ $cur == = ]]; then
        option=$prev cur=
    elif [[ $prev == = ]] && ((COMP_CWORD > 2)); then
        option=${COMP_WORDS[COMP_CWORD - 2]}
    elif [[ $cur == -*=* ]]; then
        option=${cur%%=*} prefix=${cur%%=*}= cur=${cur#*=}
    else
        option=$prev
    fi
    _rulivane_render_value "$option"
    # --printer may stand alone: the default queue.
    [[ $value == queue? && $cur == -* ]] && value=
    if [[ -z $value || $value == - ]]; then
        # A word that is no option: the first word's argument, once.
        if [[ -n $argument && $cur != -* ]]; then
            for ((i = 2; i < COMP_CWORD; i++)); do
                w=${COMP_WORDS[i]}
                if [[ $w != -* ]]; then
                    given+=1
                    continue
                fi
                _rulivane_render_value "$w"
                if [[ ${COMP_WORDS[i + 1]} == = ]]; then
                    i+=2
                elif [[ $w != *=* && -n $value && $value != - && $value != queue? ]]; then
                    i+=1
                fi
            done
            value=
            ((given == 0)) && value=$argument
        fi
        if [[ -z $value || $value == - ]]; then
            COMPREPLY=($(compgen -W "${names[*]}" -- "$cur"))
            return
        fi
    fi
    case $value in
    file)
        compopt -o filenames 2>/dev/null
        COMPREPLY=($(compgen -f -- "$cur"))
        ;;
    queue*) COMPREPLY=($(compgen -W "$(lpstat -e 2>/dev/null)" -- "$cur")) ;;
    sheet) COMPREPLY=($(compgen -W "$_rulivane_render_sheets" -- "$cur")) ;;
    color) COMPREPLY=($(compgen -W "$_rulivane_render_colors" -- "$cur")) ;;
    length)
        # A number, and perhaps a unit's first letter: the units it may take.
        w=${cur%[a-z]}
        [[ $w == *[0-9] ]] && COMPREPLY=($(compgen -W "${w}mm ${w}cm ${w}in ${w}pt" -- "$cur"))
        ;;
    "choice "*) COMPREPLY=($(compgen -W "${value#choice }" -- "$cur")) ;;
    esac
    [[ -n $prefix ]] && COMPREPLY=("${COMPREPLY[@]/#/$prefix}")
    return 0
}
complete -F _rulivane_render rulivane-render
)sh";

} // namespace

// Builds the script in three parts. First come the variables holding the first words, sheet names
// and colour names. Next is a generated _rulivane_render_word with one case per Word, which fills
// the names and values arrays. Last is the fixed kReader text that reads those arrays.
std::string bashCompletion(const std::vector<Word> &words) {
    // A Word with an empty name is left out of the first-word list but still gets its own case
    // below. That case is the one looked up when the line's first argument is an option.
    std::vector<std::string> first;
    for (const Word &w : words)
        if (!w.word.empty()) first.push_back(w.word);
    std::string out =
        "# bash completion for rulivane-render: the kinds of paper, each one's options\n"
        "# and their values. Written from the renderer's registry by make-render-docs\n"
        "# when Rulivane is built; not to be edited.\n\n"
        "_rulivane_render_words=" +
        quoted(joined(first)) + "\n_rulivane_render_sheets=" + quoted(joined(sheetNames())) +
        "\n_rulivane_render_colors=" + quoted(joined(colorNames())) +
        "\n\n"
        "# The options of the first word $1 (a kind, calibrate, or none), and what\n"
        "# each one's value is: - for none, a file, a queue (queue? when it may be\n"
        "# left out), a sheet, a colour, a length, other text, or a choice of words;\n"
        "# and what a word that is no option is. Fails for an unknown word.\n"
        "_rulivane_render_word() {\n"
        "    argument=\n"
        "    case $1 in\n";
    for (const Word &w : words) {
        // The two arrays are parallel: the i-th value describes the i-th name.
        // _rulivane_render_value relies on this when it walks the indices of names.
        std::vector<std::string> names, values;
        for (const WordOption &o : w.options) {
            names.push_back(o.typed());
            values.push_back(quoted(valueWord(o)));
        }
        out += "    " + quoted(w.word) + ")\n        names=(" + joined(names) +
               ")\n        values=(" + joined(values) + ")\n";
        // Only a Queue argument is recorded. For any other kind, a bare word gets option names
        // offered. A queue is offered only while no bare word has appeared after the first word.
        if (w.argument == Value::Queue) out += "        argument=queue\n";
        out += "        ;;\n";
    }
    // The catch-all makes _rulivane_render_word fail for an unknown first word, and the reader
    // then returns without completing anything.
    out += "    *) return 1 ;;\n    esac\n}\n";
    // kReader comes after the table and ends by registering _rulivane_render for rulivane-render
    // with complete -F.
    return out + kReader;
}

} // namespace docs
