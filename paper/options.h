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

struct OptionSpec {
    enum class Type {
        Length,  // a length greater than 0
        Lengths, // up to `most` lengths separated by commas (the first greater than 0)
        Count,   // a whole number from `least` to `most`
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
};

// The options' values as text, each checked against its spec when set.
class Values {
  public:
    explicit Values(const std::vector<OptionSpec> &specs);
    // Checks and keeps a value; throws Error with the one line that says
    // what the option wants.
    void set(const std::string &name, const std::string &text);

    bool has(const std::string &name) const;                    // an option of this kind
    bool given(const std::string &name) const;                  // set, or has a fallback
    bool chosen(const std::string &name) const;                 // set, not by its fallback
    double length(const std::string &name) const;               // mm
    std::vector<double> lengths(const std::string &name) const; // mm
    long count(const std::string &name) const;
    const std::string &text(const std::string &name) const;
    Rgb color(const std::string &name) const;
    bool flag(const std::string &name) const { return given(name); }

  private:
    const OptionSpec &spec(const std::string &name) const;
    std::map<std::string, const OptionSpec *> specs_;
    std::map<std::string, std::string> values_;
    std::map<std::string, bool> chosen_;
};

// Options of each type; `fallback` is the value when not given ("" for none).
OptionSpec lengthOption(const std::string &name, const std::string &help,
                        const std::string &fallback = "");
OptionSpec countOption(const std::string &name, const std::string &help,
                       const std::string &fallback, long least, long most);
// The value's name in the help lists the choices: a|b|c.
OptionSpec choiceOption(const std::string &name, const std::vector<std::string> &choices,
                        const std::string &help, const std::string &fallback);
OptionSpec flagOption(const std::string &name, const std::string &help);
OptionSpec textOption(const std::string &name, const std::string &valueName,
                      const std::string &help, const std::string &fallback = "");

// The options every kind takes, with this kind's defaults.
OptionSpec pitchOption(const std::string &fallback, const std::string &help);
OptionSpec marginOption();
// withMajor: MINOR[,MAJOR]; else one width for every line.
OptionSpec lineWidthOption(bool withMajor = true);
OptionSpec colorOption();
OptionSpec majorColorOption();
OptionSpec dashOption();
OptionSpec majorEveryOption(const std::string &help);

// The pens of the common options: minor and major width, colours, dash.
Pen minorPen(const Values &values);
Pen majorPen(const Values &values);

} // namespace paper
