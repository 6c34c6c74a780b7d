// The calibration sheet: bars of 100 mm and 4 in across and down the sheet,
// with ticks to measure between, and what to do with the measurements.
#include "paper/kind.h"
#include "paper/layout.h"
#include "paper/write/helvetica.h"

#include <algorithm>
#include <cmath>

namespace paper {

namespace {

constexpr double kInch = 25.4;
// Where the bars lie inside the margins: the bars down the sheet at the
// left, those across it at the top, the text beside and below them.
constexpr double kDownBars[] = {6, 18};    // x of the 100 mm and the 4 in bar
constexpr double kAcrossBars[] = {16, 28}; // y of the 100 mm and the 4 in bar
constexpr double kAcrossFrom = 25;         // x where the bars across begin
constexpr double kDownFrom = 36;           // y where the bars down begin
constexpr double kTextFrom = 40;           // y of the first line of text
constexpr double kNameSize = 3;            // mm, the bars' names
constexpr double kTextSize = 3.5;          // mm at most, the instructions

const char *const kInstructions[] = {
    "Print this sheet at 100 %: no fit to page, no scaling.",
    "Measure each bar from its first tick to its last: the 100 mm",
    "bars in millimetres, or the 4 in bars in inches; across (the",
    "bars at the top) and down (the bars at the left).",
    "Then store what you measured for this printer's queue:",
    "  rulivane-render calibrate QUEUE --measured ACROSS,DOWN",
    "for example --measured 99.5mm,100.4mm or 3.98in,4.02in.",
    "Every later print with --printer QUEUE comes out true;",
    "--calibrated-for QUEUE corrects a PDF file to print elsewhere.",
};

double textWidth(const std::string &text, double size) {
    return helveticaWidth(winAnsi(text)) * size;
}

// Text whose left end is at x, its middle at y.
void leftText(Sheet &sheet, double x, double y, double size, const std::string &text,
              const Pen &pen) {
    sheet.add(Text{{x + textWidth(text, size) / 2, y}, size, text}, pen);
}

// A bar `length` long from `from` along x (across) or y (down), with a
// tick every `step`: long at the ends, middling at the middle.
void bar(Sheet &sheet, Point from, double length, double step, bool across, const Pen &pen) {
    auto at = [&](double along, double aside) {
        return across ? Point{from.x + along, from.y + aside}
                      : Point{from.x + aside, from.y + along};
    };
    sheet.add(Line{at(0, 0), at(length, 0)}, pen);
    const long ticks = std::lround(length / step);
    for (long i = 0; i <= ticks; ++i) {
        const double half = i == 0 || i == ticks ? 3 : 2 * i == ticks ? 2.25 : 1.5;
        sheet.add(Line{at(i * step, -half), at(i * step, half)}, pen);
    }
}

Sheet build(const Values &values, double width, double height) {
    if (width > height)
        throw Error("the calibration sheet is printed upright, taller than wide: leave out "
                    "--landscape");
    Sheet sheet{width, height, {}, {}};
    const Rect area = marginArea(values, width, height);
    const double neededWidth = kAcrossFrom + 4 * kInch + 1;
    const double neededHeight = kDownFrom + 4 * kInch + 9;
    if (area.width() < neededWidth || area.height() < neededHeight)
        throw Error("the calibration sheet needs " + millimetres(neededWidth) + " x " +
                    millimetres(neededHeight) + " inside the margins for its bars, not " +
                    millimetres(area.width()) + " x " + millimetres(area.height()));
    Pen pen;
    pen.width = 0.15;
    const double l = area.left, t = area.top;
    const double lengths[] = {100, 4 * kInch}, steps[] = {10, kInch / 2};
    const char *names[] = {"100 mm", "4 in"};
    for (int i = 0; i < 2; ++i) {
        bar(sheet, {l + kAcrossFrom, t + kAcrossBars[i]}, lengths[i], steps[i], true, pen);
        sheet.add(Text{{l + kAcrossFrom + lengths[i] / 2, t + kAcrossBars[i] - 5},
                       kNameSize,
                       std::string(names[i]) + " across"},
                  pen);
        // The names of the bars down below them, the first from the margin on.
        bar(sheet, {l + kDownBars[i], t + kDownFrom}, lengths[i], steps[i], false, pen);
        const double width = textWidth(names[i], kNameSize);
        sheet.add(Text{{i == 0 ? l + width / 2 : l + kDownBars[i], t + kDownFrom + lengths[i] + 6},
                       kNameSize,
                       names[i]},
                  pen);
    }
    // The instructions as large as fit beside the bars down.
    double widest = 0;
    for (const char *line : kInstructions)
        widest = std::max(widest, textWidth(line, 1));
    const double size = std::min(kTextSize, (area.width() - kAcrossFrom) / widest);
    const double x = l + kAcrossFrom;
    double y = t + kTextFrom;
    leftText(sheet, x, y, 1.4 * size, "Rulivane calibration sheet", pen);
    y += 2.6 * size;
    for (const char *line : kInstructions) {
        leftText(sheet, x, y, size, line, pen);
        y += 1.6 * size;
    }
    return sheet;
}

} // namespace

Kind calibrationKind() {
    return {"calibration", "bars of 100 mm and 4 in, across and down, to calibrate a printer",
            "--paper A4",  {marginOption()},
            build,         "Calibration Sheet"};
}

} // namespace paper
