// Lengths with their units, sheet sizes and colours as people write them.
#pragma once

#include "paper/sheet.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace paper {

// A number with its unit: mm, cm, in or pt.
struct Length {
    double number = 0;
    double mmPerUnit = 1, pointsPerUnit = 72 / 25.4;
    double mm() const { return number * mmPerUnit; }
    double points() const { return number * pointsPerUnit; }
};

// A length; nothing for a bare number, an unknown unit or anything else.
std::optional<Length> parseLength(std::string_view text);

// The largest side of a page a PDF file holds: 200 inches.
constexpr double kLargestSheet = 5080; // mm

struct SheetSize {
    double width = 0, height = 0; // mm
};

// ISO A0-A6, B4, B5, Letter, Legal, Tabloid (without regard to case), or
// a custom WxH with a unit (210x297mm, 8.5x11in), each side greater than 0
// and at most kLargestSheet.
std::optional<SheetSize> sheetSize(std::string_view name);
// The names sheetSize() knows, for messages and help.
extern const char *const kSheetNames;
// The sheets sheetSize() knows by name: A0 to A6, B4, B5, Letter, Legal, Tabloid.
std::vector<std::string> sheetNames();

// #rrggbb or an SVG colour name, without regard to case.
std::optional<Rgb> parseColor(std::string_view text);

// Millimetres as a person reads them: "4.33 mm".
std::string millimetres(double mm);

} // namespace paper
