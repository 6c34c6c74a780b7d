/*
 * Turns text people write into numbers. parseLength splits a trailing two-letter unit off a plain
 * decimal. sheetSize looks a name up in a fixed table or parses WxH through parseLength.
 * parseColor checks the text's form before handing it to QColor. millimetres goes the other way,
 * printing a length for messages, and the parsers answer bad input with nothing.
 */
#include "paper/units.h"

#include <QColor>
#include <QString>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <strings.h>

namespace paper {

std::optional<Length> parseLength(std::string_view text) {
    // Each unit's size in millimetres and in PDF points (1/72 in), so that a Length converts
    // either way by one multiplication.
    struct Unit {
        const char *name;
        double mm, points;
    };
    static const Unit units[] = {
        {"mm", 1, 72 / 25.4}, {"cm", 10, 720 / 25.4}, {"in", 25.4, 72}, {"pt", 25.4 / 72, 1}};
    for (const Unit &u : units) {
        const std::string_view name = u.name;
        // The text must be longer than the unit, so "mm" alone is rejected. Every unit name has
        // two letters and they differ, so at most one of them matches.
        if (text.size() <= name.size() || text.substr(text.size() - name.size()) != name) continue;
        const std::string number(text.substr(0, text.size() - name.size()));
        // Digits with at most one decimal point and a leading minus, nothing else.
        bool digit = false, point = false;
        for (std::size_t i = 0; i < number.size(); ++i) {
            if (std::isdigit(static_cast<unsigned char>(number[i])))
                digit = true;
            else if (number[i] == '.' && !point)
                point = true;
            else if (number[i] != '-' || i != 0)
                return std::nullopt;
        }
        // A lone "-" or "." holds no digit and is rejected, while "5." and ".5" are accepted.
        if (!digit) return std::nullopt;
        const double value = std::strtod(number.c_str(), nullptr);
        // Rejects a number too large for a double, which strtod turns into infinity, and one whose
        // size in points overflows.
        if (!std::isfinite(value * u.points)) return std::nullopt;
        return Length{value, u.mm, u.points};
    }
    return std::nullopt;
}

const char *const kSheetNames =
    "A0, A1, A2, A3, A4, A5, A6, B4, B5, Letter, Legal, Tabloid or WxH with a unit (210x297mm, "
    "up to 5080mm)";

namespace {

struct Named {
    const char *name;
    double width, height;
};
const Named named[] = {
    {"A0", 841, 1189}, {"A1", 594, 841},         {"A2", 420, 594},        {"A3", 297, 420},
    {"A4", 210, 297},  {"A5", 148, 210},         {"A6", 105, 148},        {"B4", 250, 353},
    {"B5", 176, 250},  {"Letter", 215.9, 279.4}, {"Legal", 215.9, 355.6}, {"Tabloid", 279.4, 431.8},
};

} // namespace

std::vector<std::string> sheetNames() {
    std::vector<std::string> names;
    for (const Named &n : named)
        names.emplace_back(n.name);
    return names;
}

std::optional<SheetSize> sheetSize(std::string_view name) {
    const std::string text(name);
    for (const Named &n : named)
        if (!strcasecmp(n.name, text.c_str())) return SheetSize{n.width, n.height};
    // Only the first x or X splits the sides, so "210x297mm" gives the width "210" and the height
    // "297mm".
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos) return std::nullopt;
    const auto height = parseLength(text.substr(x + 1));
    if (!height) return std::nullopt;
    // The width takes the height's unit.
    const std::string unit = text.substr(text.size() - 2);
    // All units have two letters, so the last two characters are the unit: "8.5x11in" parses
    // "8.5in", 215.9 mm. A unit also written on the width, as in "210mmx297mm", makes "210mmmm",
    // which fails.
    const auto width = parseLength(text.substr(0, x) + unit);
    if (!width || width->mm() <= 0 || height->mm() <= 0 || width->mm() > kLargestSheet ||
        height->mm() > kLargestSheet)
        return std::nullopt;
    return SheetSize{width->mm(), height->mm()};
}

std::optional<Rgb> parseColor(std::string_view text) {
    if (text.empty()) return std::nullopt;
    if (text[0] == '#') {
        // A hex colour needs exactly six digits after '#', so "#fff" is rejected.
        if (text.size() != 7) return std::nullopt;
        for (char c : text.substr(1))
            if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
    } else {
        // A name is letters only, so no other form of colour text reaches QColor.
        for (char c : text)
            if (!std::isalpha(static_cast<unsigned char>(c))) return std::nullopt;
        // "transparent" is refused, as an Rgb carries no alpha.
        if (!strcasecmp(std::string(text).c_str(), "transparent")) return std::nullopt;
    }
    // Lowercased first, so that "Red" and "RED" are looked up as "red".
    const QColor color = QColor::fromString(
        QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())).toLower());
    if (!color.isValid()) return std::nullopt;
    return Rgb{static_cast<std::uint8_t>(color.red()), static_cast<std::uint8_t>(color.green()),
               static_cast<std::uint8_t>(color.blue())};
}

// Four significant digits: 4.3333 gives "4.333 mm", and from 10000 up %g switches to exponent
// form.
std::string millimetres(double mm) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4g mm", mm);
    return text;
}

} // namespace paper
