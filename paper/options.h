// A kind's options as the command line offers them, and their values once
// checked. The command line knows options only through these specs, so a
// new kind brings its own options without touching it.
#pragma once

#include "paper/sheet.h"
#include "paper/units.h"

#include <map>
#include <string>
#include <vector>

namespace paper {

struct Option {
    enum class Type {
        Length,  // a length greater than 0
        Lengths, // up to `most` lengths separated by commas (the first greater than 0)
        Count,   // a whole number from `least` to `most`, or one of `choices` (if any)
        Choice,  // one of `choices`
        Color,   // #rrggbb or an SVG colour name
        Flag,    // no value
        Text,    // any text, checked by whoever takes it
    };
    std::string name; // without the dashes
    Type type = Type::Length;
    std::string valueName; // LENGTH, N, ... in the help
    std::string help;
    std::string fallback; // the value when not given; empty for none
    std::vector<std::string> choices;
    long least = 1, most = 1;
    // Its name as a dialog's field shows it ("Line widths"); empty: made
    // from `name` (see labelOf).
    std::string label = {};
    // The option this one is another name of ("x-cycles" of "cycles"); a
    // dialog shows only that one.
    std::string aliasOf = {};
};

// The field name of an option in a dialog: its label, else its name with
// a capital and spaces for dashes ("major-color" -> "Major color").
std::string labelOf(const Option &option);

// The options' values as text, each checked against its option when set.
class Values {
  public:
    explicit Values(const std::vector<Option> &specs);
    // Checks and keeps a value; throws Error with the one line that says
    // what the option wants.
    void set(const std::string &name, const std::string &text);

    bool has(const std::string &name) const;                    // an option of this kind
    bool given(const std::string &name) const;                  // set, or has a fallback
    bool chosen(const std::string &name) const;                 // set, not by its fallback
    double length(const std::string &name) const;               // mm
    std::vector<double> lengths(const std::string &name) const; // mm
    long count(const std::string &name) const;                  // 0 for a count's word
    const std::string &text(const std::string &name) const;
    Rgb color(const std::string &name) const;
    bool flag(const std::string &name) const { return given(name); }

  private:
    const Option &spec(const std::string &name) const;
    std::map<std::string, const Option *> specs_;
    std::map<std::string, std::string> values_;
    std::map<std::string, bool> chosen_;
};

// Options of each type; `fallback` is the value when not given ("" for none).
Option lengthOption(const std::string &name, const std::string &help,
                    const std::string &fallback = "");
// `words` are values taken besides the numbers (`graded`); the value's name
// in the help lists them: N|graded.
Option countOption(const std::string &name, const std::string &help, const std::string &fallback,
                   long least, long most, const std::vector<std::string> &words = {});
// The value's name in the help lists the choices: a|b|c.
Option choiceOption(const std::string &name, const std::vector<std::string> &choices,
                    const std::string &help, const std::string &fallback);
Option flagOption(const std::string &name, const std::string &help);
Option textOption(const std::string &name, const std::string &valueName, const std::string &help,
                  const std::string &fallback = "");

// `option` as another name of the option `of`.
Option aliasOf(Option option, const std::string &of);

// The options every kind takes, with this kind's defaults.
Option pitchOption(const std::string &fallback, const std::string &help);
Option marginOption();
// withMajor: MINOR[,MAJOR]; else one width for every line.
Option lineWidthOption(bool withMajor = true);
Option colorOption();
Option majorColorOption();
Option dashOption();
Option majorEveryOption(const std::string &help);

// The pens of the common options: minor and major width, colours, dash.
Pen minorPen(const Values &values);
Pen majorPen(const Values &values);

} // namespace paper
