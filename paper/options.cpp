/*
 * Checks each option's value as text when it is set, keeps that text, and parses it again whenever
 * a kind reads it as a length, count or colour. Values is built from a kind's list of Option
 * specs, made by the factory functions below with their help and fallbacks. set runs check first,
 * so a bad value throws Error before it is stored. The readers dereference the parse result, so
 * they rely on the stored text having passed check or being a fallback that parses. minorPen and
 * majorPen turn the common options into pens.
 */
#include "paper/options.h"

#include <cerrno>
#include <cstdlib>

namespace paper {

namespace {

// Splits at every comma and keeps empty parts: "a,b" gives two parts, "a," gives "a" and "", and
// "" gives one empty part. Once no comma is left, npos - start is still huge, so substr takes the
// rest.
std::vector<std::string> split(const std::string &text) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    for (;;) {
        const auto comma = text.find(',', start);
        parts.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos) return parts;
        start = comma + 1;
    }
}

const char *kLengthWants = "a length greater than 0 with a unit (mm, cm, in, pt)";

std::optional<long> wholeNumber(const std::string &text) {
    // The first character must be a digit or '-', so strtol's leading blanks and '+' are refused:
    // "-3" passes, " 3" and "+3" do not.
    if (text.empty() || text.size() > 12) return std::nullopt;
    char *end = nullptr;
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    // errno catches a value beyond long, and a nonzero *end catches trailing text such as "12x".
    if (errno || *end || !(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-'))
        return std::nullopt;
    return value;
}

[[noreturn]] void refuse(const Option &spec, const std::string &wants, const std::string &text) {
    throw Error("--" + spec.name + " wants " + wants + ", not '" + text + "'");
}

// A length greater than 0, and then one in range.
void checkLength(const Option &spec, const std::string &wants, const std::string &part,
                 const std::string &text) {
    // `part` is what gets parsed, while the message quotes `text`, the whole value, so a bad
    // second part of "1mm,x" is reported as '1mm,x'.
    const auto length = parseLength(part);
    if (!length || length->mm() <= 0) refuse(spec, wants, text);
    if (!lengthInRange(length->mm())) refuse(spec, kLengthRange, text);
}

void check(const Option &spec, const std::string &text) {
    using Type = Option::Type;
    switch (spec.type) {
    case Type::Length:
        checkLength(spec, kLengthWants, text, text);
        return;
    case Type::Lengths: {
        const auto parts = split(text);
        // Every part, not only the first, must be a length greater than 0; too many parts are
        // refused before any is parsed, such as three widths where most is 2.
        const std::string wants = spec.most == 1
                                      ? kLengthWants
                                      : "up to " + std::to_string(spec.most) +
                                            " lengths separated by a comma, each " + kLengthWants;
        if (static_cast<long>(parts.size()) > spec.most) refuse(spec, wants, text);
        for (const std::string &part : parts)
            checkLength(spec, wants, part, text);
        return;
    }
    case Type::Count: {
        // Words are matched exactly and ahead of numbers, so a word passes whatever least and most
        // are.
        for (const std::string &word : spec.choices)
            if (text == word) return;
        const auto n = wholeNumber(text);
        if (!n || *n < spec.least || *n > spec.most) {
            // For least 1, most 10000 and the word graded the message wants "a whole number from 1
            // to 10000 or graded".
            std::string wants = "a whole number from " + std::to_string(spec.least) + " to " +
                                std::to_string(spec.most);
            for (const std::string &word : spec.choices)
                wants += " or " + word;
            refuse(spec, wants, text);
        }
        return;
    }
    case Type::Choice: {
        std::string list;
        for (const std::string &c : spec.choices) {
            if (c == text) return;
            list += (list.empty() ? "" : " or ") + c;
        }
        // refuse never returns, so the Choice case cannot run on into Color.
        refuse(spec, list, text);
    }
    case Type::Color:
        if (!parseColor(text)) refuse(spec, "#rrggbb or an SVG colour name", text);
        return;
    case Type::Flag:
    case Type::Text:
        return;
    }
}

} // namespace

// Keeps pointers into specs, so that vector must outlive the Values; a fallback is stored as the
// value but not marked chosen.
Values::Values(const std::vector<Option> &specs) {
    for (const Option &s : specs) {
        specs_[s.name] = &s;
        if (!s.fallback.empty()) values_[s.name] = s.fallback;
    }
}

// An unknown name throws std::logic_error rather than Error; given, chosen and text call spec only
// for this check.
const Option &Values::spec(const std::string &name) const {
    auto found = specs_.find(name);
    if (found == specs_.end()) throw std::logic_error("no option --" + name);
    return *found->second;
}

void Values::set(const std::string &name, const std::string &text) {
    // check runs first, so a refused value leaves the earlier one in place.
    check(spec(name), text);
    values_[name] = text;
    chosen_[name] = true;
}

bool Values::chosen(const std::string &name) const {
    spec(name);
    return chosen_.count(name) != 0;
}

// Unlike the readers, has never throws, which lets a caller test for an option before asking given
// or length.
bool Values::has(const std::string &name) const {
    return specs_.count(name) != 0;
}

bool Values::given(const std::string &name) const {
    spec(name);
    return values_.count(name) != 0;
}

const std::string &Values::text(const std::string &name) const {
    spec(name);
    // A static empty string, so the returned reference stays valid when the option has no value.
    static const std::string none;
    auto found = values_.find(name);
    return found == values_.end() ? none : found->second;
}

double Values::length(const std::string &name) const {
    return parseLength(text(name))->mm();
}

std::vector<double> Values::lengths(const std::string &name) const {
    std::vector<double> mm;
    // No value and no fallback gives an empty list; otherwise one millimetre figure per comma
    // part.
    if (!given(name)) return mm;
    for (const std::string &part : split(text(name)))
        mm.push_back(parseLength(part)->mm());
    return mm;
}

long Values::count(const std::string &name) const {
    return std::strtol(text(name).c_str(), nullptr, 10);
}

Rgb Values::color(const std::string &name) const {
    return *parseColor(text(name));
}

std::string labelOf(const Option &option) {
    if (!option.label.empty()) return option.label;
    std::string text = option.name;
    for (char &c : text)
        if (c == '-') c = ' ';
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

Option aliasOf(Option option, const std::string &of) {
    option.aliasOf = of;
    return option;
}

Option lengthOption(const std::string &name, const std::string &help, const std::string &fallback) {
    return {name, Option::Type::Length, "LENGTH", help, fallback, {}, 1, 1};
}

Option countOption(const std::string &name, const std::string &help, const std::string &fallback,
                   long least, long most, const std::vector<std::string> &words) {
    std::string valueName = "N";
    for (const std::string &word : words)
        valueName += "|" + word;
    return {name, Option::Type::Count, valueName, help, fallback, words, least, most};
}

Option choiceOption(const std::string &name, const std::vector<std::string> &choices,
                    const std::string &help, const std::string &fallback) {
    std::string valueName;
    for (const std::string &c : choices)
        valueName += (valueName.empty() ? "" : "|") + c;
    return {name, Option::Type::Choice, valueName, help, fallback, choices, 1, 1};
}

Option flagOption(const std::string &name, const std::string &help) {
    return {name, Option::Type::Flag, "", help, "", {}, 1, 1};
}

Option textOption(const std::string &name, const std::string &valueName, const std::string &help,
                  const std::string &fallback) {
    return {name, Option::Type::Text, valueName, help, fallback, {}, 1, 1};
}

Option pitchOption(const std::string &fallback, const std::string &help) {
    return lengthOption("pitch", help, fallback);
}

Option marginOption() {
    return lengthOption("margin", "the blank border around the paper", "10mm");
}

Option lineWidthOption(bool withMajor) {
    if (!withMajor)
        return {
            "line-width", Option::Type::Lengths, "WIDTH", "the lines' width", "0.1mm", {}, 1, 1};
    return {"line-width",
            Option::Type::Lengths,
            "MINOR[,MAJOR]",
            "the lines' widths (MAJOR defaults to twice MINOR)",
            "0.1mm",
            {},
            1,
            2};
}

Option colorOption() {
    return {"color", Option::Type::Color,
            "COLOR", "the lines' colour, #rrggbb or an SVG colour name",
            "black", {},
            1,       1};
}

Option majorColorOption() {
    return {"major-color",
            Option::Type::Color,
            "COLOR",
            "the major lines' colour (default --color)",
            "",
            {},
            1,
            1};
}

Option dashOption() {
    return {"dash",   Option::Type::Lengths,
            "ON,OFF", "dashed lines: dashes ON long with gaps OFF long",
            "",       {},
            1,        2};
}

Option majorEveryOption(const std::string &help) {
    return countOption("major-every", help, "", 1, 10000);
}

namespace {

// A line wider than the pitch would cover its neighbours, and ruling it
// would cost its width times every line: such a pen is refused.
Pen narrowerThanPitch(const Values &values, Pen pen) {
    // Checked only for kinds that have a pitch; has comes first because length throws on a name
    // the kind lacks.
    if (values.has("pitch") && pen.width > values.length("pitch"))
        throw Error("--line-width: lines " + millimetres(pen.width) +
                    " wide are wider than the pitch (" + millimetres(values.length("pitch")) +
                    "): give thinner lines or a larger pitch");
    return pen;
}

Pen basePen(const Values &values) {
    Pen pen;
    pen.width = values.lengths("line-width").at(0);
    pen.color = values.color("color");
    pen.level = Level::Minor;
    // has is tested before given, which throws for a name the kind lacks; dash has no fallback, so
    // an unset dash leaves the pen solid.
    if (values.has("dash") && values.given("dash")) {
        pen.dash = values.lengths("dash");
        // One dash length serves as both dash and gap: "2mm" gives {2, 2}.
        if (pen.dash.size() == 1) pen.dash.push_back(pen.dash[0]);
    }
    return pen;
}

} // namespace

Pen minorPen(const Values &values) {
    return narrowerThanPitch(values, basePen(values));
}

Pen majorPen(const Values &values) {
    Pen pen = basePen(values);
    const auto widths = values.lengths("line-width");
    pen.width = widths.size() > 1 ? widths[1] : 2 * widths[0];
    // major-color has no fallback, so unless set the major lines keep --color.
    if (values.has("major-color") && values.given("major-color"))
        pen.color = values.color("major-color");
    pen.level = Level::Major;
    return narrowerThanPitch(values, pen);
}

} // namespace paper
