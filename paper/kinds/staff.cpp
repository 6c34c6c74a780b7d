// Staff paper: staves of --lines lines (five for music, six for guitar
// and four for bass tablature) the pitch apart, --staff-gap from one
// staff's bottom line to the next one's top line (one staff's height by
// default), as many as fit or --staves of them, centred down the sheet.
// --grand pairs them into grand staves: a line joins each pair at its left
// end, with a brace left of it.
#include "paper/kind.h"
#include "paper/layout.h"

#include <cmath>

namespace paper {

namespace {

// A brace "{" in the box [left, right] x [top, bottom]: quarter circles of
// half its width at its ends and at its point, straight between them.
void brace(Sheet &sheet, double left, double right, double top, double bottom, const Pen &pen) {
    const double r = (right - left) / 2, spine = left + r, middle = (top + bottom) / 2;
    sheet.add(Arc{{spine + r, top + r}, r, 90, 90}, pen);
    sheet.add(Line{{spine, top + r}, {spine, middle - r}}, pen);
    sheet.add(Arc{{spine - r, middle - r}, r, 0, -90}, pen);
    sheet.add(Arc{{spine - r, middle + r}, r, 90, -90}, pen);
    sheet.add(Line{{spine, middle + r}, {spine, bottom - r}}, pen);
    sheet.add(Arc{{spine + r, bottom - r}, r, 180, 90}, pen);
}

Sheet build(const Values &values, double width, double height) {
    Sheet sheet{width, height, {}, {}};
    const Rect area = marginArea(values, width, height);
    const double p = values.length("pitch");
    const long lines = values.count("lines");
    const double staff = static_cast<double>(lines - 1) * p;
    const double gap = values.given("staff-gap") ? values.length("staff-gap") : staff;
    const bool grand = values.flag("grand");
    const long least = grand ? 2 : 1;

    // n staves take n staff heights and n - 1 gaps; a hair's tolerance
    // keeps staves that fit exactly.
    const long fit = static_cast<long>(std::floor((area.height() + gap) / (staff + gap) + 1e-9));
    if (fit < least)
        throw Error("--pitch " + values.text("pitch") +
                    " is too large: " + (grand ? "no two staves" : "no staff") + " of " +
                    std::to_string(lines) + " lines fit in the " + millimetres(area.height()) +
                    " inside the margins" + (grand ? " with --staff-gap " + millimetres(gap) : ""));
    long staves = grand ? fit - fit % 2 : fit;
    if (values.given("staves")) {
        staves = values.count("staves");
        if (grand && staves % 2)
            throw Error("--grand pairs the staves: --staves wants an even number, not " +
                        std::to_string(staves));
        if (staves > fit)
            throw Error("--staves " + std::to_string(staves) + " is too many: " +
                        std::to_string(fit) + " staves of " + std::to_string(lines) + " lines " +
                        millimetres(p) + " apart fit in the " + millimetres(area.height()) +
                        " inside the margins, " + millimetres(gap) + " apart");
    }

    // A grand staff's brace, as wide as a space and a half, left of the
    // staves, half a space from their joining line.
    const double braceWidth = grand ? 1.5 * p : 0, braceGap = grand ? 0.5 * p : 0;
    const double across = area.width() - braceWidth - braceGap;
    if (across <= 0)
        throw Error("--pitch " + values.text("pitch") +
                    " is too large: the brace leaves no room "
                    "for the staves inside the margins");
    const double n = static_cast<double>(staves);
    const Rect ruled = centred(area, area.width(), n * staff + (n - 1) * gap);
    const double left = ruled.left + braceWidth + braceGap;
    const Pen pen = minorPen(values);
    auto topOf = [&](long s) { return ruled.top + static_cast<double>(s) * (staff + gap); };
    for (long s = 0; s < staves; ++s)
        for (long line = 0; line < lines; ++line) {
            const double y = topOf(s) + static_cast<double>(line) * p;
            sheet.add(Line{{left, y}, {ruled.right, y}}, pen);
        }
    if (grand) {
        // The joining line solid, the brace solid and three times as heavy.
        Pen joining = pen;
        joining.dash.clear();
        Pen heavy = joining;
        heavy.width = 3 * pen.width;
        heavy.level = Level::Major;
        for (long s = 0; s < staves; s += 2) {
            const double top = topOf(s), bottom = topOf(s + 1) + staff;
            sheet.add(Line{{left, top}, {left, bottom}}, joining);
            brace(sheet, ruled.left + heavy.width / 2, ruled.left + braceWidth, top, bottom, heavy);
        }
    }
    return sheet;
}

} // namespace

Kind staffKind() {
    return {
        "staff",
        "music staves or tablature, the pitch between two lines",
        "--pitch 2mm --staves 10",
        {pitchOption("2mm", "the space between two lines of a staff"),
         countOption("lines", "lines in a staff: 5 for music, 6 for guitar, 4 for bass tablature",
                     "5", 2, 12),
         countOption("staves", "how many staves, centred down the sheet (default: as many as fit)",
                     "", 1, 1000),
         lengthOption("staff-gap",
                      "from a staff's bottom line to the next one's top line (default: one "
                      "staff's height)"),
         flagOption("grand", "pair the staves into grand staves, joined by a line and a brace"),
         marginOption(), lineWidthOption(false), colorOption(), dashOption()},
        build,
        "Staff"};
}

} // namespace paper
