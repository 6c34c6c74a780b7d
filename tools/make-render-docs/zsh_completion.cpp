// The zsh completion: an _arguments specification of each first word's
// options, and small functions for the values zsh has no completer of.
#include "tools/make-render-docs/completion.h"

namespace docs {

namespace {

// Text with a backslash before each of `special` and before backslashes.
std::string escaped(const std::string &text, const std::string &special) {
    std::string out;
    for (char c : text) {
        // Backslashes are escaped as well, so a backslash already in the text is not read as
        // escaping the character after it.
        if (c == '\\' || special.find(c) != std::string::npos) out += '\\';
        out += c;
    }
    return out;
}

// The option in _arguments' words: --name=[help]:VALUE:action.
std::string spec(const WordOption &o) {
    std::string help = o.option.help;
    if (!o.option.fallback.empty()) help += " (default " + o.option.fallback + ")";
    // A leading * tells _arguments that the option may be given more than once.
    std::string out = o.repeatable ? "*" : "";
    out += o.typed();
    // -o+ lets the file follow in the same word or the next one; --name= takes --name=VALUE or the
    // next word.
    if (o.value != Value::None) out += o.option.name == "o" ? "+" : "=";
    // Brackets are escaped because an unescaped ] would end the help text.
    out += "[" + escaped(help, "[]") + "]";
    // A flag's spec ends with its help: there is no value to describe.
    if (o.value == Value::None) return quoted(out);
    // A double colon makes the value optional, so --printer alone is complete.
    out += o.optional ? "::" : ":";
    // The message is the value's name, or the option's name when there is none; colons are escaped
    // because they separate the spec's fields.
    out += escaped(o.option.valueName.empty() ? o.option.name : o.option.valueName, ":") + ":";
    switch (o.value) {
    case Value::Length:
        out += "_rulivane_render_length";
        break;
    case Value::Choice:
        // Choices become a literal list: with choices a and b the action is (a b).
        out += "(" + joined(o.option.choices) + ")";
        break;
    case Value::Color:
        out += "_rulivane_render_colors";
        break;
    case Value::File:
        out += "_files";
        break;
    case Value::Queue:
        out += "_rulivane_render_queues";
        break;
    case Value::Sheet:
        out += "_rulivane_render_sheets";
        break;
    case Value::None:
    case Value::Text:
        // Text leaves the action empty, so zsh shows only the message and offers no words.
        break;
    }
    return quoted(out);
}

// Completers that need nothing from the registry. Queues come from lpstat -e each time zsh
// completes. For a length, one trailing lower-case letter is stripped: "12c" leaves "12", which
// ends in a digit, so 12mm, 12cm, 12in and 12pt are offered and compadd keeps those that match.
const char kValues[] = R"sh(
_rulivane_render_queues() {
    local expl
    local -a queues
    queues=(${(f)"$(_call_program queues lpstat -e 2>/dev/null)"})
    _wanted queues expl 'printer queue' compadd -a queues
}

_rulivane_render_length() {
    local expl
    local -a lengths
    local number=${PREFIX%[a-z]}
    # A number, and perhaps a unit's first letter: the units it may take.
    if [[ $number == *[0-9] ]]; then
        lengths=($number{mm,cm,in,pt})
        _wanted lengths expl 'length' compadd -a lengths
    else
        _message 'a length with its unit: mm, cm, in or pt'
    fi
}
)sh";

} // namespace

std::string zshCompletion(const std::vector<Word> &words) {
    std::string out =
        "#compdef rulivane-render\n"
        "# zsh completion for rulivane-render: the kinds of paper, each one's options\n"
        "# and their values. Written from the renderer's registry by make-render-docs\n"
        "# when Rulivane is built; not to be edited.\n";
    out += kValues;
    out += "\n_rulivane_render_sheets() {\n    local expl\n    local -a sheets=(" +
           joined(sheetNames()) +
           ")\n    _wanted sheets expl 'sheet (or WxH with a unit)' compadd -a sheets\n}\n";
    out += "\n_rulivane_render_colors() {\n    local expl\n    local -a colors=(" +
           joined(colorNames()) +
           ")\n    _wanted colors expl 'colour (or #rrggbb)' compadd -a colors\n}\n";
    out += "\n_rulivane_render() {\n    local -a first=(\n";
    // Only words with text can come first; the empty word's options are reached through its own
    // case branch.
    for (const Word &w : words)
        if (!w.word.empty()) out += "        " + quoted(w.word + ":" + w.summary) + "\n";
    // In the script, words[2] that is not an option is the kind; shifting words makes _arguments
    // see the kind's options as a command's own. An option in that place leaves word empty, which
    // picks the branch of options without a kind word.
    out += "    )\n"
           "    # A kind comes first, or calibrate; then its options.\n"
           "    if ((CURRENT == 2)) && [[ $PREFIX != -* ]]; then\n"
           "        _describe -t kinds 'kind of paper' first\n"
           "        return\n"
           "    fi\n"
           "    local word=$words[2]\n"
           "    if [[ $word == -* ]]; then\n"
           "        word=\n"
           "    else\n"
           "        shift words\n"
           "        ((CURRENT--))\n"
           "    fi\n"
           "    case $word in\n";
    for (const Word &w : words) {
        // quoted("") writes '', so that branch matches the empty word. -S lets -- end the options,
        // and the lone colon ends _arguments' own options before the specs.
        out += "    " + quoted(w.word) + ")\n        _arguments -S :";
        for (const WordOption &o : w.options)
            out += " \\\n            " + spec(o);
        if (w.argument == Value::Queue)
            out += " \\\n            '1:printer queue:_rulivane_render_queues'";
        out += "\n        ;;\n";
    }
    out += "    esac\n}\n\n_rulivane_render \"$@\"\n";
    return out;
}

} // namespace docs
