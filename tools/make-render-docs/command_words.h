// The renderer's command line as the registry makes it, for the shell
// completion and the man page written at build time: the words that may
// come first (none, each kind, calibrate), the options each takes and what
// each option's value is.
#pragma once

#include "paper/kind.h"
#include "paper/options.h"

#include <string>
#include <vector>

namespace docs {

// What an option's value is, as completion offers it.
enum class Value {
    None,   // a flag: no value
    Text,   // a count or other text: nothing to offer
    Length, // a number and its unit
    Choice, // one of the option's choices
    Color,  // a colour's name or #rrggbb
    File,   // a file's name
    Queue,  // a printer queue's name, from the print system
    Sheet,  // a sheet's name or WxH
};

// An option as it is typed: --name, or -o (the one short option).
std::string typedName(const paper::Option &option);

struct WordOption {
    paper::Option option;
    Value value = Value::None;
    bool optional = false;   // the value may be left out (--printer alone)
    bool repeatable = false; // may be given more than once (--set)
    // As it is typed: --name, or -o.
    std::string typed() const { return typedName(option); }
};

// A word that may come first and what may follow it.
struct Word {
    std::string word;    // empty: the options without a kind word
    std::string summary; // one line
    const paper::Kind *kind = nullptr;
    std::vector<WordOption> options; // each once, --help last
    Value argument = Value::None;    // a word that may follow (calibrate's queue)
};

// Without a kind word, then each kind of the renderer's registry in its
// order, then calibrate. Throws paper::Error when an option this file
// knows by name (-o, --printer, --paper, ...) is no longer any word's.
std::vector<Word> commandWords();

// The sheets --paper and --tile take by name.
std::vector<std::string> sheetNames();
// The colour names --color takes.
std::vector<std::string> colorNames();

} // namespace docs
