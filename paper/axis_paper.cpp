/*
 * Reads each axis of a two-axis paper from the parsed options and rules the paper. readAxis turns
 * the options named after an axis into an Axis checked against its scale. axisPaper sizes the grid
 * by repetition: it works out the ticks for the current grid, measures the labels those ticks
 * carry, and narrows the margin area by that room and by `beside`. For a log axis with a set cycle
 * length, fitCycles may change the axis's cycles and `to` and centre it. Once the grid stops
 * moving, or after four passes, it draws minor lines, then major ones, then the marked line, and
 * hands labels and titles to placeLabels.
 */
#include "paper/axis_paper.h"

#include "paper/labels.h"
#include "paper/write/helvetica.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace paper {

namespace {

// The most lines an axis may have: more is no paper anyone can read.
constexpr double kMostAxisLines = 100000;
// The lines of a graded log cycle at its finest.
constexpr long kGradedLines = 36;

// Every refused option value ends here as an Error naming the option with its dashes, what it
// takes, and the text given; it never returns.
[[noreturn]] void refuse(const std::string &option, const std::string &wants,
                         const std::string &text) {
    throw Error("--" + option + " wants " + wants + ", not '" + text + "'");
}

// Parses option text as a double, or nothing. The character check refuses what strtod alone would
// take, such as leading spaces, "inf", "nan" and hex forms. `*end` refuses trailing text such as
// "2mm", and the negated magnitude test also refuses NaN and overflowed results such as 1e400.
std::optional<double> number(const std::string &text) {
    if (text.empty() || text.size() > 40) return std::nullopt;
    char *end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (*end || !(std::fabs(value) <= 1e300) ||
        text.find_first_not_of("0123456789.-+eE") != std::string::npos)
        return std::nullopt;
    return value;
}

// The value of --NAME, or `fallback` when the kind does not take it or it
// was not given.
double valueOf(const Values &values, const std::string &option, double fallback) {
    if (!values.has(option) || !values.given(option)) return fallback;
    const std::string &text = values.text(option);
    const auto value = number(text);
    // A text that is not a plain number, or one beyond 1e300, is refused rather than clamped.
    if (!value) refuse(option, "a number no larger than 1e300", text);
    return *value;
}

// The count form of valueOf: the parsed count when the kind has the option and it was given, else
// `fallback`.
long countOf(const Values &values, const std::string &option, long fallback) {
    return values.has(option) && values.given(option) ? values.count(option) : fallback;
}

// Rounds log10 v to the nearest whole exponent and accepts v only within a relative 1e-9 of that
// power, so 1000 and 0.01 pass despite binary rounding while 20 fails (20 / 10 - 1 = 1). Zero,
// negatives and NaN fail the first test.
bool powerOfTen(double v) {
    if (!(v > 0)) return false;
    const double e = std::round(std::log10(v));
    return std::fabs(v / std::pow(10.0, e) - 1) < 1e-9;
}

// The width of the text set in Helvetica, measured on its WinAnsi encoding and scaled linearly by
// `size`.
double textWidth(const std::string &text, double size) {
    return helveticaWidth(winAnsi(text)) * size;
}

// The height of a label's box.
double textHeight(const std::string &text, double size) {
    // Measured through textBox, the same box a placed label gets; the position does not affect the
    // height.
    const Rect box = textBox({{0, 0}, size, text});
    return box.height();
}

// A log axis of cycles `cycleLength` long in `room` mm: its cycles (as
// many as fit, with fitCycles) and how long it is.
double fitCycles(Axis &axis, double room) {
    // Only a log axis with a set cycle length is sized by its cycles; every other axis takes the
    // whole room, returned unchanged.
    if (axis.scale != Scale::Log || axis.cycleLength <= 0) return room;
    const std::string length = millimetres(axis.cycleLength);
    if (axis.fitCycles) {
        // How many whole cycles fit; the 1e-9 lets a room exactly 150 mm long with 50 mm cycles
        // count as 3 despite rounding in the division.
        const double fit = std::floor(room / axis.cycleLength + 1e-9);
        if (fit < 1)
            throw Error("--cycle wants a length whose cycle fits inside the margins, not " +
                        length);
        // The count of cycles is chosen here, so the line limit readAxis checked for the given
        // cycles is checked again for this one.
        if (fit * static_cast<double>(axis.divisions) > kMostAxisLines)
            throw Error("--cycle " + length + " makes more than 100000 lines: take longer cycles");
        axis.cycles = static_cast<long>(fit);
    } else if (static_cast<double>(axis.cycles) * axis.cycleLength > room + 1e-9) {
        throw Error("--cycle: " + std::to_string(axis.cycles) + " cycles of " + length +
                    " do not fit inside the margins: take fewer or shorter ones");
    }
    // The axis ends `cycles` decades after `from`, so `to` follows any change of count; the
    // returned length is what the grid is narrowed to.
    axis.to = axis.from * std::pow(10.0, static_cast<double>(axis.cycles));
    if (!(axis.to < 1e300))
        throw Error("--cycle " + length + " makes more cycles than the numbers a paper can show");
    return static_cast<double>(axis.cycles) * axis.cycleLength;
}

} // namespace

std::vector<Option> labelOptions() {
    return {flagOption("labels", "number the lines with their values"),
            lengthOption("label-size", "the labels' size", "2.5mm")};
}

std::vector<Option> titleOptions() {
    return {textOption("x-title", "TEXT", "the x axis's title, under it"),
            textOption("y-title", "TEXT", "the y axis's title, above it")};
}

std::vector<Option> rangeOptions(const std::string &name, const std::string &fromHelp,
                                 const std::string &toHelp) {
    return {textOption(name + "-from", "VALUE", fromHelp),
            textOption(name + "-to", "VALUE", toHelp)};
}

// Keeps the kind's own options first, each group after them in the order given, and the shared
// margin, width, colour, major colour and dash options last.
std::vector<Option> ruledOptions(std::vector<Option> own,
                                 const std::vector<std::vector<Option>> &groups) {
    for (const auto &group : groups)
        own.insert(own.end(), group.begin(), group.end());
    for (const Option &o :
         {marginOption(), lineWidthOption(), colorOption(), majorColorOption(), dashOption()})
        own.push_back(o);
    return own;
}

// The gap and spacing scale with size: at 2.5 mm they are 1.625 and 0.625, the LabelStyle
// defaults.
LabelStyle labelStyle(double size) {
    // A label under the x axis clears one left of the y axis at their corner.
    return {size, size * 0.65, size * 0.25};
}

// A kind without --label-size gets the default size of 2.5 mm.
LabelStyle labelStyle(const Values &values) {
    return labelStyle(values.has("label-size") ? values.length("label-size") : LabelStyle{}.size);
}

// Each scale reads its own options and fills in defaults. Only the log case returns early, since
// its range is derived from --NAME-from and the cycle count and checked there. The others reach
// the shared checks for equal ends and for spans that overflow.
Axis readAxis(const Values &values, const std::string &name, Scale scale) {
    Axis axis;
    axis.scale = scale;
    const std::string from = name + "-from", to = name + "-to";
    auto given = [&](const std::string &option) {
        return values.has(option) && values.given(option);
    };
    switch (scale) {
    case Scale::Linear:
        axis.majors = countOf(values, name + "-major", 10);
        axis.minors = countOf(values, name + "-minor", 10);
        // The product is taken in doubles, so large counts are compared with the limit without
        // overflowing long.
        if (static_cast<double>(axis.majors) * axis.minors > kMostAxisLines)
            throw Error("--" + name + "-major times --" + name +
                        "-minor makes more than 100000 lines: take fewer");
        axis.from = valueOf(values, from, 0);
        // Without --NAME-to the axis runs one unit per major division: from 0 with 10 majors, it
        // ends at 10.
        axis.to = valueOf(values, to, axis.from + static_cast<double>(axis.majors));
        break;
    case Scale::Log: {
        axis.cycles = countOf(values, name + "-cycles", 3);
        // A chosen --cycles serves both axes and replaces --NAME-cycles; choosing both with
        // different counts is refused.
        if (values.has("cycles") && values.chosen("cycles")) {
            if (values.has(name + "-cycles") && values.chosen(name + "-cycles") &&
                values.count(name + "-cycles") != values.count("cycles"))
                throw Error("--cycles and --" + name + "-cycles are the same: give one of them");
            axis.cycles = values.count("cycles");
        }
        // "graded" is a special text of the divisions option; divisions then becomes the 36 lines
        // of a graded cycle at its finest, so the line limit below counts those.
        axis.graded = given(name + "-divisions") && values.text(name + "-divisions") == "graded";
        axis.divisions = axis.graded ? kGradedLines : countOf(values, name + "-divisions", 10);
        if (static_cast<double>(axis.cycles) * axis.divisions > kMostAxisLines)
            throw Error("--" + name + "-cycles times --" + name +
                        "-divisions makes more than 100000 lines: take fewer");
        // A --cycle length with no count chosen lets fitCycles pick the count later, when the room
        // is known; with a count chosen, the cycles must fit.
        if (given("cycle") && values.chosen("cycle")) {
            axis.cycleLength = values.length("cycle");
            axis.fitCycles = !(given(name + "-cycles") && values.chosen(name + "-cycles")) &&
                             !(given("cycles") && values.chosen("cycles"));
        }
        // A log axis takes no --NAME-to at all, even one equal to what the cycles give.
        if (given(to))
            throw Error("--" + to +
                        " goes with a lin, reciprocal, sqrt, probability or weibull "
                        "axis: a log axis ends --" +
                        name + "-cycles decades after --" + from);
        axis.from = valueOf(values, from, 1);
        if (!powerOfTen(axis.from))
            refuse(from, "a power of ten on a log axis (0.01, 1, 10, 1000 ...)", values.text(from));
        // Having passed the power test, `from` is snapped to pow(10, exponent), so near-powers
        // from parsing become the computed power.
        axis.from = std::pow(10.0, std::round(std::log10(axis.from)));
        axis.to = axis.from * std::pow(10.0, static_cast<double>(axis.cycles));
        // Both ends must stay inside the range the paper handles: `from` at least 1e-300 and `to`
        // below 1e300, which also catches infinity.
        if (!(axis.to < 1e300) || axis.from < 1e-300)
            throw Error("--" + from + " and --" + name +
                        "-cycles reach beyond the numbers a "
                        "paper can show");
        return axis;
    }
    case Scale::Reciprocal:
        axis.from = valueOf(values, from, 1);
        axis.to = valueOf(values, to, 10);
        // 1/v is undefined at 0 and runs through infinity between signs, so both ends must share a
        // sign: -10 to -1 is accepted, -1 to 1 is not.
        if (axis.from == 0 || axis.to == 0 || (axis.from < 0) != (axis.to < 0))
            throw Error("--" + from + " and --" + to +
                        " of a reciprocal axis want values of one "
                        "sign, not 0 or across it");
        break;
    case Scale::Sqrt:
        axis.from = valueOf(values, from, 0);
        axis.to = valueOf(values, to, 100);
        if (axis.from < 0) refuse(from, "a value of at least 0 on a sqrt axis", values.text(from));
        if (axis.to < 0) refuse(to, "a value of at least 0 on a sqrt axis", values.text(to));
        break;
    case Scale::Probability:
    case Scale::Weibull: {
        const bool probability = scale == Scale::Probability;
        axis.from = valueOf(values, from, probability ? 0.01 : 0.1);
        axis.to = valueOf(values, to, probability ? 99.99 : 99.9);
        // Each end must lie strictly between 0 and 100 and at least 1e-9 from either bound, since
        // the normal quantile and ln(-ln(1 - F)) grow without bound there. The negated tests also
        // refuse NaN.
        for (const auto &[option, v] : {std::pair{from, axis.from}, std::pair{to, axis.to}})
            if (!(v > 0 && v < 100) || !(v >= 1e-9 && v <= 100 - 1e-9))
                refuse(option, "a percentage between 0 and 100 (not 0 or 100 themselves)",
                       values.text(option));
        break;
    }
    }
    // Equal ends would leave a zero span, and no fraction along the axis could be computed.
    if (axis.from == axis.to)
        throw Error("--" + to + " wants a value other than --" + from + "'s " +
                    valueText(axis.from));
    // The span of the values, and of what the scale rules evenly, a number.
    if (!std::isfinite(axis.to - axis.from) ||
        !std::isfinite(transformed(scale, axis.to) - transformed(scale, axis.from)))
        throw Error("--" + from + " and --" + to + " are too far apart for a " + nameOf(scale) +
                    " axis");
    return axis;
}

Sheet axisPaper(const Values &values, Axis x, Axis y, double width, double height,
                std::optional<double> marked, const Beside &beside, Rect *gridOut) {
    Sheet sheet{width, height, {}, {}};
    const Rect area = marginArea(values, width, height);
    const bool labels = values.has("labels") && values.flag("labels");
    const LabelStyle style = labelStyle(values);
    const std::string xTitle = values.has("x-title") ? values.text("x-title") : "";
    const std::string yTitle = values.has("y-title") ? values.text("y-title") : "";
    const double titleSize = style.titleSize();

    // Room for the labels and titles, as wide as the labels of the grid
    // that is left need: worked out again until it stays the same.
    Rect grid = area;
    std::vector<Tick> across, up;
    bool settled = false;
    // At most four passes. Each pass measures the labels of ticks made for the previous grid, and
    // a narrower grid can change which ticks, and so which labels, there are.
    for (int pass = 0; pass < 4; ++pass) {
        across = ticks(x, grid.width());
        up = ticks(y, grid.height());
        double left = 0, right = 0, top = 0, bottom = 0;
        if (labels) {
            double widest = 0, tallest = 0;
            for (const Tick &t : up)
                if (t.labelled) widest = std::max(widest, textWidth(t.text, style.size));
            for (const Tick &t : across)
                if (t.labelled) tallest = std::max(tallest, textHeight(t.text, style.size));
            left = widest + style.gap;
            bottom = style.gap + tallest;
            // Room above the grid of half a cap height at the label size.
            top = kCapHeight * style.size / 2;
            // The labels at the ends of the x axis reach past it by half.
            for (const Tick &t : across)
                if (t.labelled) {
                    const double half = textWidth(t.text, style.size) / 2;
                    const double at = x.fraction(t.value);
                    // A label nearer the left end widens the left room. A 6 mm label at the very
                    // start (at = 0) needs 3 mm left of the grid; one 1 mm in needs 2 mm.
                    if (at < 0.5)
                        left = std::max(left, half - at * grid.width());
                    else
                        right = std::max(right, half - (1 - at) * grid.width());
                }
        }
        if (!xTitle.empty()) bottom += style.gap + textHeight(xTitle, titleSize);
        if (!yTitle.empty()) top += style.gap + textHeight(yTitle, titleSize);
        // The next grid is the margin area less the room for labels, titles and `beside` on each
        // side.
        Rect next{area.left + left + beside.left, area.top + top + beside.top,
                  area.right - right - beside.right, area.bottom - bottom - beside.bottom};
        // A grid narrower or shorter than 10 mm is refused rather than ruled.
        if (next.width() < 10 || next.height() < 10)
            throw Error("the labels and titles leave no room for the paper inside the margins: "
                        "take a larger sheet, a smaller --margin or a smaller --label-size");
        // Axes of cycles of a given length: centred in the room.
        const double wide = fitCycles(x, next.width()), tall = fitCycles(y, next.height());
        next.left += (next.width() - wide) / 2;
        next.right = next.left + wide;
        next.top += (next.height() - tall) / 2;
        next.bottom = next.top + tall;
        // Settled once every edge moves less than 1e-6 mm from the grid the ticks were made for.
        settled =
            std::fabs(next.left - grid.left) < 1e-6 && std::fabs(next.right - grid.right) < 1e-6 &&
            std::fabs(next.top - grid.top) < 1e-6 && std::fabs(next.bottom - grid.bottom) < 1e-6;
        grid = next;
        if (settled) break;
    }
    // After four unsettled passes, `grid` is the last one computed, but across and up were made
    // for the one before, so they are remade.
    if (!settled) { // the lines of the grid and axes last worked out
        across = ticks(x, grid.width());
        up = ticks(y, grid.height());
    }

    const Pen minor = minorPen(values), major = majorPen(values);
    // The heaviest lines (a graded cycle's ends): as much heavier than the
    // major lines as those are than the minor ones.
    Pen heavy = major;
    // For example, a minor width of 0.1 mm and a major width of 0.3 mm give a heavy width of 0.5
    // mm. The max keeps it no lighter than major when the minor pen is the wider one.
    heavy.width = std::max(major.width, 2 * major.width - minor.width);
    Pen dashed = major;
    // The marked line is dashed even when the major pen is solid; a major pen's own dash is kept.
    if (dashed.dash.empty()) dashed.dash = {3, 1.5};
    auto xAt = [&](double v) { return grid.left + x.fraction(v) * grid.width(); };
    auto yAt = [&](double v) { return grid.bottom - y.fraction(v) * grid.height(); };
    // Compares with a relative tolerance of 1e-9 (absolute below 1), since tick values are
    // computed rather than typed.
    auto isMarked = [&](double v) {
        return marked && std::fabs(v - *marked) <= 1e-9 * std::max(1.0, std::fabs(v));
    };
    // The minor lines first, the major ones over them, the marked line last.
    for (int layer = 0; layer < 3; ++layer) {
        for (const Tick &t : across) {
            // Vertical lines are never marked: they go only in layers 0 and 1.
            if ((t.level == Level::Major ? 1 : 0) != layer) continue;
            const double at = xAt(t.value);
            sheet.add(Line{{at, grid.top}, {at, grid.bottom}}, t.heavy ? heavy
                                                               : layer ? major
                                                                       : minor);
        }
        for (const Tick &t : up) {
            // Only y ticks can be marked; a marked one goes in layer 2, dashed, over every other
            // line whether or not it is heavy.
            const int want = isMarked(t.value) ? 2 : t.level == Level::Major ? 1 : 0;
            if (want != layer) continue;
            const double at = yAt(t.value);
            sheet.add(Line{{grid.left, at}, {grid.right, at}}, layer == 2 ? dashed
                                                               : t.heavy  ? heavy
                                                               : layer    ? major
                                                                          : minor);
        }
    }

    // Labels and titles are drawn with the major pen without its dash.
    Pen ink = major;
    ink.dash.clear();
    if (labels) {
        std::vector<Label> all;
        const double capMiddle = kCapHeight * style.size / 2;
        for (const Tick &t : across)
            if (t.labelled)
                all.push_back({textAt(xAt(t.value), grid.bottom + style.gap + capMiddle, 0,
                                      style.size, t.text),
                               t.rank});
        for (const Tick &t : up)
            if (t.labelled)
                all.push_back({textAt(grid.left - style.gap, yAt(t.value), 1, style.size, t.text),
                               isMarked(t.value) ? -100000 : t.rank});
        // Labels may go anywhere inside the margin area, not only beside the grid.
        placeLabels(sheet, all, ink, area, style.spacing);
    }
    // The titles: x centred under the labels, y above the grid's top left.
    std::vector<Label> titles;
    const double titleMiddle = kCapHeight * titleSize / 2;
    if (!xTitle.empty())
        titles.push_back({textAt((grid.left + grid.right) / 2,
                                 area.bottom - textHeight(xTitle, titleSize) + titleMiddle, 0,
                                 titleSize, xTitle),
                          0});
    if (!yTitle.empty())
        titles.push_back({textAt(area.left, area.top + titleMiddle, -1, titleSize, yTitle), 0});
    // Titles get no spacing; placeLabels giving back fewer boxes than there are titles means one
    // was left out, and the paper is refused.
    if (placeLabels(sheet, titles, ink, area, 0).size() != titles.size())
        throw Error("a title is wider than the room inside the margins: take a shorter one or a "
                    "larger sheet");
    // The caller learns where the grid went, for instance to rule a kind's own scales in the room
    // `beside` kept.
    if (gridOut) *gridOut = grid;
    return sheet;
}

} // namespace paper
