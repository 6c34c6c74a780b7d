/*
 * Builds the renderer's command line as data for the shell completion and the man page. The result
 * has the options without a kind word, then each kind's own and file options, then calibrate's
 * options. wordOptions turns each list of options into WordOptions: it takes the value from the
 * option's type, then replaces it from kKnown by name. It also records every kKnown name it
 * matched in a set that all the calls share. After the last word, commandWords throws if any
 * kKnown name was never matched. sheetNames and colorNames give the lists that completion offers
 * for sheets and colours.
 */
#include "tools/make-render-docs/command_words.h"

#include "paper/units.h"
#include "tools/rulivane-render/calibration.h"
#include "tools/rulivane-render/drawing.h"
#include "tools/rulivane-render/plain.h"
#include "tools/rulivane-render/request.h"

#include <QColor>

#include <set>

namespace docs {

namespace {

using Type = paper::Option::Type;

// The options whose values are things of the system (files, queues) or of
// the engine (sheets), and those with a way of their own: by name, as the
// renderer reads them.
struct Known {
    const char *name;
    Value value;
    // Copied as they stand into the WordOption: in kKnown only --printer may leave out its value
    // and only --set may be repeated.
    bool optional = false, repeatable = false;
};
// A name here overrides valueOfType's guess for any word's option of that name; a name that no
// word takes makes commandWords throw.
const Known kKnown[] = {
    {"o", Value::File},
    {"ini", Value::File},
    {"set", Value::Text, false, true},
    {"paper", Value::Sheet},
    {"tile", Value::Sheet},
    {"printer", Value::Queue, true},
    {"calibrated-for", Value::Queue},
};

// Lengths completes like a single Length; Count and Text break out of the switch and fall to Text,
// which offers nothing.
Value valueOfType(Type type) {
    switch (type) {
    case Type::Length:
    case Type::Lengths:
        return Value::Length;
    case Type::Choice:
        return Value::Choice;
    case Type::Color:
        return Value::Color;
    case Type::Flag:
        return Value::None;
    case Type::Count:
    case Type::Text:
        break;
    }
    return Value::Text;
}

// The options of the lists, each once (the first of a name), -o followed
// by its long spelling, --help last.
std::vector<WordOption> wordOptions(const std::vector<const std::vector<paper::Option> *> &lists,
                                    std::set<std::string> &used) {
    std::vector<WordOption> out;
    std::set<std::string> seen;
    for (const auto *list : lists)
        for (const paper::Option &o : *list) {
            // seen is new on each call, so an option repeated across one word's lists appears
            // once, in its first list's form; another word may still list it.
            if (!seen.insert(o.name).second) continue;
            WordOption w{o, valueOfType(o.type)};
            // Every kKnown entry is checked, and used records the match for commandWords' final
            // check.
            for (const Known &k : kKnown)
                if (o.name == k.name) {
                    w.value = k.value;
                    w.optional = k.optional;
                    w.repeatable = k.repeatable;
                    used.insert(k.name);
                }
            out.push_back(w);
            // -o is listed twice: as typed -o, then renamed so that typedName gives --output, with
            // the same value and flags.
            if (o.name == "o") {
                w.option.name = "output";
                out.push_back(w);
            }
        }
    // Appended after every list, so each word's options end with --help.
    out.push_back({paper::flagOption("help", "this help"), Value::None});
    return out;
}

} // namespace

// Only the name "o" gets one dash: "o" gives -o, "output" gives --output.
std::string typedName(const paper::Option &option) {
    return (option.name == "o" ? "-" : "--") + option.name;
}

std::vector<Word> commandWords() {
    std::set<std::string> used;
    std::vector<Word> words;
    // The word with empty text stands for the options typed without a kind word; its call is the
    // first to fill used.
    words.push_back({"", "", nullptr, wordOptions(render::plainOptions(), used)});
    for (const paper::Kind &kind : render::kinds())
        words.push_back({kind.name, kind.summary, &kind,
                         wordOptions({&kind.options, &render::fileOptions(kind)}, used)});
    // Value::Queue as the argument makes the zsh writer add calibrate's positional printer queue.
    words.push_back({"calibrate", "store what the calibration sheet's bars measured on a printer",
                     nullptr, wordOptions({&calibrateOptions()}, used), Value::Queue});
    // Checked only after all the words, since a known name may be used by any word's list.
    for (const Known &k : kKnown)
        if (!used.count(k.name))
            throw paper::Error(std::string("no word of the renderer takes --") + k.name +
                               " any more: make-render-docs knows it by name");
    return words;
}

std::vector<std::string> sheetNames() {
    return paper::namedSheets();
}

std::vector<std::string> colorNames() {
    std::vector<std::string> names;
    for (const QString &name : QColor::colorNames()) {
        const std::string text = name.toStdString();
        // QColor's names are kept only where paper::parseColor accepts them, so completion offers
        // only colours the renderer reads.
        if (paper::parseColor(text)) names.push_back(text);
    }
    return names;
}

} // namespace docs
