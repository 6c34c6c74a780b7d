/*
 * Lays out lin-log and polar grid paper in the units of a ruler passed in, then turns that ruler's
 * strokes into a sheet. Lengths arrive in points. vectorUnit picks a unit of about 1/32000 of the
 * longer page side, adjusted so that a requested cell or cycle is a whole number of units. layOut
 * fits each family's majors or cycles to the room in those units and centres the grid.
 * layOutWithWords repeats that layout, widening the margin until the labels and titles from
 * gridWords fit on the sheet. gridPaper then calls the ruler and adds its strokes and words, while
 * gridOptions, gridOf and setGrid map each family's five options through the one table kFields.
 */
#include "paper/grid.h"

#include "paper/axis.h"
#include "paper/axis_paper.h"
#include "paper/units.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace paper {

namespace {

// Converts points (1/72 inch) to mm: 25.4 / 72, about 0.3528.
constexpr double kMm = 25.4 / 72; // mm a point

// Whether a grid has a family that a cell, or a cycle, sizes.
bool linearFamily(const Grid &g) {
    // On polar paper only the circles family (across) counts; the radials are never sized by a
    // cell or a cycle.
    return g.polar ? g.across.linear : g.across.linear || g.down.linear;
}
bool logFamily(const Grid &g) {
    return g.polar ? !g.across.linear : !g.across.linear || !g.down.linear;
}

// For error messages: a length in points shown in mm to four significant digits.
std::string pointsInMm(double points) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4g mm", points * kMm);
    return text;
}

// One family's count fitted to `room` units, its extent returned, or -1
// when not even one division fits.
long fitFamily(Family &f, long room, long cell, long cycle) {
    // A linear family sized by a cell takes as many majors as whole divisions of `minors` cells
    // fit. A room of 1000 with a cell of 30 and 10 minors gives 3 majors and an extent of 900.
    if (f.linear && cell && f.minors) {
        const long fit = room / (f.minors * cell);
        if (fit < 1) return -1;
        f.majors = static_cast<std::uint16_t>(fit);
        return fit * f.minors * cell;
    }
    // A log family sized by a cycle takes as many whole cycles as fit; a family with neither
    // length set keeps its counts and the whole room.
    if (!f.linear && cycle && f.divisions >= 2) {
        const long fit = room / cycle;
        if (fit < 1) return -1;
        f.cycles = static_cast<std::uint16_t>(fit);
        return fit * cycle;
    }
    return room;
}

} // namespace

double marginOf(const GridLengths &lengths) {
    // An explicit margin wins; otherwise the margin is 10 mm (in points) when a cell or cycle
    // fixes the scale, and none when the grid fills the page.
    return lengths.margin ? *lengths.margin : lengths.cell || lengths.cycle ? 10 / kMm : 0;
}

GridArea vectorUnit(const Grid &grid, const GridLengths &lengths, double pageWidth,
                    double pageHeight) {
    GridArea area;
    // The unit starts at 1/32000 of the longer page side, so the page spans about 32000 units.
    area.unit = std::max(pageWidth, pageHeight) / 32000;
    const bool byCell = lengths.cell && linearFamily(grid);
    // A cell sizes the grid only when it has a linear family; otherwise a cycle sizes it only when
    // it has a log family.
    const std::optional<double> exact = byCell                             ? lengths.cell
                                        : lengths.cycle && logFamily(grid) ? lengths.cycle
                                                                           : std::nullopt;
    if (!exact) return area;
    // Shrinks the unit so that the exact length is a whole number of units. A 20-point cell with a
    // unit of 0.03 points gives 666 units, and the unit becomes 20 / 666.
    const double whole = std::floor(*exact / area.unit);
    if (whole < 1)
        area.error = std::string(byCell ? "--cell" : "--cycle") + " wants a length of at least " +
                     pointsInMm(area.unit);
    else
        area.unit = *exact / whole;
    return area;
}

GridArea layOut(Grid &grid, const GridLengths &lengths, GridArea area, double pageWidth,
                double pageHeight, bool wholeUnits) {
    const double u = area.unit;
    const double margin = marginOf(lengths);
    // Room in whole units inside the margin on each side; the 1e-6 keeps an exact fit from
    // rounding down by one unit.
    const long roomX = std::lround(std::floor((pageWidth - 2 * margin) / u + 1e-6));
    const long roomY = std::lround(std::floor((pageHeight - 2 * margin) / u + 1e-6));
    if (roomX < 1 || roomY < 1) {
        area.error =
            "--margin wants a length that leaves room on the sheet, not " + pointsInMm(margin);
        return area;
    }
    // The length vectorUnit sized is already whole; the other, if it is also set, is rounded to
    // the nearest unit.
    const long cell = lengths.cell ? std::lround(*lengths.cell / u) : 0;
    const long cycle = lengths.cycle ? std::lround(*lengths.cycle / u) : 0;
    // A length that rounds to zero units, meaning below half a unit, is refused.
    if ((lengths.cell && cell < 1) || (lengths.cycle && cycle < 1)) {
        area.error = std::string(lengths.cell && cell < 1 ? "--cell" : "--cycle") +
                     " wants a length of at least " + pointsInMm(u / 2);
        return area;
    }
    long width, height;
    if (!grid.polar) {
        width = fitFamily(grid.across, roomX, cell, cycle);
        height = fitFamily(grid.down, roomY, cell, cycle);
    } else {
        // Polar paper: a square about the circles.
        Family &circles = grid.across;
        // Polar paper fits the circles to half the shorter side, as a radius, and is then a square
        // twice that radius; unsized circles keep the whole room.
        const long radius = fitFamily(circles, std::min(roomX, roomY) / 2, cell, cycle);
        const bool sized =
            circles.linear ? cell && circles.minors : cycle && circles.divisions >= 2;
        width = sized ? (radius < 0 ? -1 : 2 * radius) : roomX;
        height = sized ? (radius < 0 ? -1 : 2 * radius) : roomY;
    }
    if (width < 0 || height < 0) {
        // Names the family that failed: on polar paper the circles, otherwise across when its
        // width failed, else down.
        const Family &f = grid.polar || width < 0 ? grid.across : grid.down;
        area.error = f.linear
                         ? "--cell wants a length whose division of " + std::to_string(f.minors) +
                               " cells fits inside the margins, not " + pointsInMm(*lengths.cell)
                         : "--cycle wants a length whose cycle fits inside the margins, not " +
                               pointsInMm(*lengths.cycle);
        return area;
    }
    area.width = static_cast<int>(width);
    area.height = static_cast<int>(height);
    // Centres the grid on the page; with wholeUnits, its corner is also moved to the whole unit at
    // or before it.
    area.left = (pageWidth - width * u) / 2;
    area.top = (pageHeight - height * u) / 2;
    if (wholeUnits) {
        area.left = std::floor(area.left / u + 1e-6) * u;
        area.top = std::floor(area.top / u + 1e-6) * u;
    }
    return area;
}

Placement placementOf(const GridArea &area) {
    // The unit, left and top go from points to mm for drawing on the sheet.
    return {area.unit * kMm, area.left * kMm, area.top * kMm};
}

void addStrokes(Sheet &sheet, const std::vector<GridStroke> &strokes, const Placement &p,
                const Pen &minor, const Pen &major) {
    auto at = [&](double x, double y) {
        return Point{p.left + x * p.mmPerUnit, p.top + y * p.mmPerUnit};
    };
    for (const GridStroke &s : strokes) {
        const Pen &pen = s.major ? major : minor;
        if (s.ellipse) {
            // An ellipse is drawn as a circle as wide as its box and centred in it; an empty or
            // inverted box is skipped.
            if (s.c <= s.a || s.d <= s.b) continue;
            sheet.add(
                Circle{at((s.a + s.c) / 2.0, (s.b + s.d) / 2.0), (s.c - s.a) / 2.0 * p.mmPerUnit},
                pen);
        } else if (s.a != s.c || s.b != s.d) {
            sheet.add(Line{at(s.a, s.b), at(s.c, s.d)}, pen);
        }
    }
}

namespace {

// Where the drawing puts the lines of one family that carry a number, as
// offsets from its first major line (truncated as it truncates them), and
// their values.
struct Mark {
    long offset;
    double value;
};

// Major line i lies i steps in and carries the value i, so linear labels count divisions.
std::vector<Mark> linearMarks(long majors, long step) {
    std::vector<Mark> marks;
    for (long i = 0; i <= majors; ++i)
        marks.push_back({i * step, static_cast<double>(i)});
    return marks;
}

// The lines of each cycle whose value is a whole number, 1 to 9, and the
// last cycle's end as the next cycle's 1.
std::vector<Mark> cycleMarks(long cycles, std::uint16_t divisions, double big) {
    std::vector<Mark> marks;
    for (long c = 0; c < cycles; ++c)
        for (long j = 0; j + 1 < divisions; ++j) {
            const double value = 1.0 + 9.0 * j / (divisions - 1);
            if (std::fabs(value - std::round(value)) > 1e-9) continue;
            marks.push_back(
                {static_cast<long>(c * big + big * std::log10(value)), std::round(value)});
        }
    // The last cycle's end is labelled 1, as the start of a new cycle.
    marks.push_back({static_cast<long>(cycles * big), 1});
    return marks;
}

// The marks of one lin-log axis of `size` units, and the margin the
// drawing leaves before it.
std::vector<Mark> axisMarks(const Family &f, int size, long &margin) {
    if (f.linear) {
        const std::uint32_t n = static_cast<std::uint32_t>(f.majors) * f.minors;
        if (n == 0) return {};
        // Each minor division takes a whole number of units, and the remainder is split into a
        // margin before and after. A size of 1000 with 10 × 10 divisions gives 10 units each and
        // no margin; 1005 gives a margin of 2.
        const long little = static_cast<std::uint16_t>(size) / n;
        margin = static_cast<std::int16_t>((size - n * little) / 2.0);
        return linearMarks(f.majors, f.minors * little);
    }
    if (f.cycles == 0 || f.divisions < 2) return {};
    // The cycle length in whole units, from an integer division done before the conversion to
    // double; half the remainder becomes the margin.
    const double big = static_cast<std::uint16_t>(size) / f.cycles;
    margin = static_cast<std::int16_t>((size - f.cycles * big) / 2.0);
    return cycleMarks(f.cycles, f.divisions, big);
}

} // namespace

std::vector<GridMark> gridMarks(const Grid &grid, int width, int height, double gap) {
    std::vector<GridMark> out;
    if (!grid.polar) {
        long xMargin = 0, yMargin = 0;
        const auto across = axisMarks(grid.across, width, xMargin);
        const auto up = axisMarks(grid.down, height, yMargin);
        // Under the bottom ends of the vertical lines; left of the
        // horizontal lines' left ends.
        for (const Mark &m : across)
            out.push_back({static_cast<double>(xMargin + m.offset), height - yMargin + 2 * gap,
                           m.value, 0, true});
        for (const Mark &m : up)
            out.push_back({xMargin - gap, static_cast<double>(height - yMargin - m.offset), m.value,
                           1, false});
        return out;
    }
    const Family &circles = grid.across, &radials = grid.down;
    // The circles share the area's centre, and the radius is the shorter half-side.
    const long cx = width / 2, cy = height / 2, radius = std::min(cx, cy);
    const double twoPi = 6.283185307179586;
    long majors = 0;
    // The radials' major count is their majors when linear, or their cycles when log; a count of
    // zero gives no angle marks.
    if (radials.linear && radials.majors && radials.minors)
        majors = radials.majors;
    else if (!radials.linear && radials.cycles && radials.divisions >= 2)
        majors = radials.cycles;
    for (long i = 0; i < majors; ++i) {
        // The radial at i turns clockwise on the sheet; anticlockwise from
        // the right it is at 360 - i turns' degrees.
        const double theta = twoPi * i / majors, reach = radius + 2.5 * gap;
        out.push_back({cx + reach * std::cos(theta), cy + reach * std::sin(theta),
                       i ? 360.0 - 360.0 * i / majors : 0, 0, false});
    }
    std::vector<Mark> rings;
    if (circles.linear && circles.majors && circles.minors)
        for (long i = 0; i <= circles.majors; ++i)
            rings.push_back(
                {static_cast<long>(static_cast<std::uint32_t>(i) * radius / circles.majors),
                 static_cast<double>(i)});
    else if (!circles.linear && circles.cycles && circles.divisions >= 2)
        rings = cycleMarks(circles.cycles, circles.divisions,
                           static_cast<double>(radius / circles.cycles));
    for (const Mark &m : rings)
        out.push_back({static_cast<double>(cx + m.offset), cy - 1.5 * gap, m.value, 0, true});
    return out;
}

namespace {

// Titles are placed before every label.
constexpr int kTitleRank = -1000000;

} // namespace

std::vector<Label> gridWords(const Grid &grid, const GridArea &area, const Placement &placement,
                             const GridWords &words, const MarkText &text) {
    std::vector<Label> out;
    const double size = words.style.size;
    // lowest and highest start at the grid's bottom and top in mm and grow to the labels'
    // extremes, so the titles clear both.
    double lowest = placement.top + area.height * placement.mmPerUnit;
    double highest = placement.top;
    if (words.labels)
        for (const GridMark &m :
             gridMarks(grid, area.width, area.height, words.style.gap / placement.mmPerUnit)) {
            const Text t =
                textAt(placement.left + m.x * placement.mmPerUnit,
                       placement.top + m.y * placement.mmPerUnit, m.align, size, text(m));
            // The rounder numbers first, as their text reads.
            out.push_back({t, roundness(std::strtod(t.text.c_str(), nullptr))});
            lowest = std::max(lowest, textBox(t).bottom);
            highest = std::min(highest, textBox(t).top);
        }
    // The titles: x centred under the labels, y above the top left corner.
    const double titleSize = words.style.titleSize();
    const double gap = words.style.gap;
    if (!words.xTitle.empty())
        out.push_back({textBeside({placement.left + area.width * placement.mmPerUnit / 2, lowest},
                                  0, 1, gap, titleSize, words.xTitle),
                       kTitleRank});
    if (!words.yTitle.empty()) {
        Text t = textBeside({placement.left, highest}, 0, -1, gap, titleSize, words.yTitle);
        // Shifted right by half its width, so the y title begins at the grid's left rather than
        // centring on it.
        t.centre.x += (textBox(t).right - textBox(t).left) / 2;
        out.push_back({t, kTitleRank});
    }
    return out;
}

GridArea layOutWithWords(GridLengths lengths, double margin,
                         const std::function<GridArea(const GridLengths &)> &layOut,
                         const std::function<std::vector<Label>(const GridArea &)> &place,
                         double width, double height, const GridWords &words,
                         std::vector<Label> &placed) {
    // The margin passed in serves only when the lengths set none.
    if (!lengths.margin) lengths.margin = margin;
    const double edge = words.style.spacing; // kept from the sheet's edge
    // Widening the margin cannot make room for a title wider than the sheet less its edge spacing,
    // so such a title is refused before any layout.
    for (const std::string *title : {&words.xTitle, &words.yTitle})
        if (textBox({{0, 0}, words.style.titleSize(), *title}).width() > width - 2 * edge) {
            GridArea refused;
            refused.error =
                "the title '" + *title + "' is wider than the sheet: take a shorter one";
            return refused;
        }
    bool widened = false;
    // Each pass lays out with the current margin, places the words, and measures how far any
    // word's box reaches past the sheet less `edge`. The margin then grows by that much and the
    // layout is redone, for six layouts at most.
    for (int pass = 0;; ++pass) {
        GridArea area = layOut(lengths);
        // A layout that fails after widening is blamed on the words, since the margin was grown
        // for them.
        if (!area.error.empty() && widened)
            area.error = "the labels and titles leave no room for the paper on the sheet: take a "
                         "larger sheet or shorter titles";
        if (!area.error.empty()) return area;
        placed = place(area);
        double over = 0;
        for (const Label &l : placed) {
            const Rect box = textBox(l.text);
            over = std::max({over, edge - box.left, box.right - (width - edge), edge - box.top,
                             box.bottom - (height - edge)});
        }
        // On the sixth pass the area is returned even if some words still overhang.
        if (over <= 1e-6 || pass == 5) {
            if (widened)
                std::fprintf(stderr,
                             "rulivane-render: the margin is widened to %s to make room for the "
                             "labels\n",
                             millimetres(*lengths.margin * kMm).c_str());
            return area;
        }
        // A hair more, so that a label is not cut by rounding.
        *lengths.margin += (over + 0.05) / kMm;
        widened = true;
    }
}

std::vector<Rect> addWords(Sheet &page, const std::vector<Label> &words, const Pen &ink,
                           const GridWords &style) {
    Pen pen = ink;
    pen.dash.clear();
    const double edge = style.style.spacing; // kept from the sheet's edge
    for (const Label &l : words) {
        const Rect box = textBox(l.text);
        // Titles are checked again where they were actually placed; the other labels go to
        // placeLabels within the same bounds.
        if (l.rank == kTitleRank &&
            (box.left < edge || box.top < edge || box.right > page.width - edge ||
             box.bottom > page.height - edge))
            throw Error("the title '" + l.text.text +
                        "' is wider than the sheet: take a shorter one");
    }
    const double pad = style.style.spacing / 2;
    std::vector<Rect> clear;
    const Rect bounds{edge, edge, page.width - edge, page.height - edge};
    // Each placed box, padded by half the spacing, becomes a region that clearUnder clears of
    // lines.
    for (const Rect &b : placeLabels(page, words, pen, bounds, style.style.spacing))
        clear.push_back({b.left - pad, b.top - pad, b.right + pad, b.bottom + pad});
    // Polar paper's numbers sit on the paper: its lines give way to them.
    clearUnder(page, clear);
    return clear;
}

namespace {

// A family's five options and where its counts live.
struct FamilyField {
    // Pointers to members let the one table read option names from a FamilyOptions and counts from
    // a Family.
    const char *FamilyOptions::*option;
    std::uint16_t Family::*count; // none for the scale
    const char *help;
    long least;
};

// The scale row has no count; `least` is each count's lowest accepted value, 2 for divisions,
// whose count includes both ends of a cycle.
const FamilyField kFields[] = {
    {&FamilyOptions::scale, nullptr, "lin or log", 0},
    {&FamilyOptions::majors, &Family::majors, "major divisions when linear", 1},
    {&FamilyOptions::minors, &Family::minors, "minor divisions in each major one", 1},
    {&FamilyOptions::cycles, &Family::cycles, "cycles (decades) when logarithmic", 1},
    {&FamilyOptions::divisions, &Family::divisions, "lines in each cycle, counting both ends", 2},
};

} // namespace

std::vector<Option> gridOptions(const GridOptions &options,
                                const std::vector<std::string> &scales) {
    std::vector<Option> specs;
    auto family = [&](const FamilyOptions &names, const Family &f) {
        for (const FamilyField &field : kFields) {
            const std::string name = names.*field.option;
            const std::string help = std::string(names.what) + ": " + field.help;
            if (!field.count) {
                // The scale choice lists lin and log first, then any other scale the kind takes;
                // with extra scales, the help text describes them.
                std::vector<std::string> choices{"lin", "log"};
                for (const std::string &s : scales)
                    if (s != "lin" && s != "log") choices.push_back(s);
                specs.push_back(choiceOption(
                    name, choices,
                    choices.size() > 2 ? std::string(names.what) +
                                             ": its scale (lin and log as the window rules them, "
                                             "the others by formula)"
                                       : help,
                    f.linear ? "lin" : "log"));
            } else if (options.graded && field.count == &Family::divisions) {
                // Also graded, as printed log paper is.
                specs.push_back(countOption(name, help + ", or graded",
                                            std::to_string(f.*field.count), field.least, 32767,
                                            {"graded"}));
            } else {
                specs.push_back(
                    countOption(name, help, std::to_string(f.*field.count), field.least, 32767));
            }
        }
    };
    family(options.across, options.defaults.across);
    family(options.down, options.defaults.down);
    return specs;
}

Grid gridOf(const GridOptions &options, const Values &values) {
    Grid grid = options.defaults;
    auto family = [&](const FamilyOptions &names, Family &f) {
        for (const FamilyField &field : kFields) {
            const std::string name = names.*field.option;
            // Any scale text other than log makes the family linear; a divisions text of "graded"
            // leaves the default count in place.
            if (!field.count)
                f.linear = values.text(name) != "log";
            else if (values.text(name) != "graded")
                f.*field.count = static_cast<std::uint16_t>(values.count(name));
        }
    };
    family(options.across, grid.across);
    family(options.down, grid.down);
    return grid;
}

void setGrid(const GridOptions &options, Values &values, const Grid &grid) {
    auto family = [&](const FamilyOptions &names, const Family &f) {
        for (const FamilyField &field : kFields) {
            const std::string name = names.*field.option;
            // The inverse of gridOf: each family is written back as option texts.
            values.set(name,
                       !field.count ? (f.linear ? "lin" : "log") : std::to_string(f.*field.count));
        }
    };
    family(options.across, grid.across);
    family(options.down, grid.down);
}

bool isGridOption(const GridOptions &options, const std::string &name) {
    for (const FamilyOptions *names : {&options.across, &options.down})
        for (const FamilyField &field : kFields)
            if (name == names->*field.option) return true;
    return false;
}

Sheet gridPaper(const GridOptions &options, const Values &values, double width, double height,
                const GridRuler &rule) {
    const MarkText text = options.text;
    // Without a ruler nothing can be drawn, so the paper is refused at once.
    if (!rule)
        throw Error(std::string(options.defaults.polar ? "polar" : "lin-log") +
                    " paper is ruled by the program's drawing, which is not linked here");
    const Grid grid = gridOf(options, values);
    const double points = 1 / kMm;
    GridLengths lengths;
    // Lengths from the options are in mm and are converted to points, the unit layout works in.
    if (values.given("cell")) lengths.cell = values.length("cell") * points;
    if (values.given("cycle")) lengths.cycle = values.length("cycle") * points;
    lengths.margin = values.length("margin") * points;
    const double pageWidth = width * points, pageHeight = height * points;
    GridWords words;
    words.labels = values.flag("labels");
    words.style = labelStyle(values);
    // Both titles are read whenever the kind takes x-title.
    if (values.has("x-title"))
        words.xTitle = values.text("x-title"), words.yTitle = values.text("y-title");
    std::vector<Label> placed;
    Grid laid = grid;
    // The layout lambda resets `laid` from the option grid each time, since layOut changes its
    // counts; the placing lambda then reads the counts of that same layout.
    const GridArea area = layOutWithWords(
        lengths, *lengths.margin,
        [&](const GridLengths &l) {
            laid = grid;
            GridArea a = vectorUnit(laid, l, pageWidth, pageHeight);
            return a.error.empty() ? layOut(laid, l, a, pageWidth, pageHeight, false) : a;
        },
        [&](const GridArea &a) { return gridWords(laid, a, placementOf(a), words, text); }, width,
        height, words, placed);
    if (!area.error.empty()) throw Error(area.error);
    Sheet page{width, height, {}, {}};
    // The ruler draws the laid grid in area.width by area.height units; addStrokes maps its
    // strokes to mm through the placement.
    const std::vector<GridStroke> strokes = rule(laid, area.width, area.height);
    const Placement placement = placementOf(area);
    const Pen minor = minorPen(values), major = majorPen(values);
    addStrokes(page, strokes, placement, minor, major);
    addWords(page, placed, majorPen(values), words);
    return page;
}

} // namespace paper
