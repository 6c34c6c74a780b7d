// Ternary paper: an equilateral triangle whose corners A (top), B (bottom
// left) and C (bottom right) are 100 percent of one part each. Lines of
// equal A run parallel to BC, of equal B parallel to AC, of equal C
// parallel to AB, each family in --divisions equal steps. Each family's
// lines carry on past one side in a tick, numbered 0 to 100 beyond it:
// read clockwise round the triangle (A up the left side, C down the
// right, B leftwards along the bottom) or counter-clockwise (A up the
// right side, B down the left, C rightwards along the bottom).
#include "paper/axis.h"
#include "paper/axis_paper.h"
#include "paper/kind.h"
#include "paper/labels.h"
#include "paper/write/helvetica.h"

#include <array>
#include <cmath>

namespace paper {

namespace {

Point between(Point from, Point to, double t) {
    return {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
}

// A label's value: the percentage to a hundredth.
std::string percent(long i, long n) {
    return valueText(std::round(10000.0 * static_cast<double>(i) / static_cast<double>(n)) / 100);
}

// A part's scale: along the side from its 0 to its 100 percent, and the
// way out of the triangle along the part's lines there.
struct Scale {
    Point from, to, out;
};

std::array<Scale, 3> scales(Point a, Point b, Point c, bool clockwise) {
    const double tall = std::sqrt(3.0) / 2;
    if (clockwise)
        return {Scale{b, a, {-1, 0}}, Scale{c, b, {0.5, tall}}, Scale{a, c, {0.5, -tall}}};
    return {Scale{c, a, {1, 0}}, Scale{a, b, {-0.5, -tall}}, Scale{b, c, {-0.5, tall}}};
}

Sheet build(const Values &values, double width, double height) {
    Sheet sheet{width, height, {}, {}};
    const Rect area = marginArea(values, width, height);
    const long n = values.count("divisions");
    long every = n % 10 == 0 ? (n > 10 ? n / 10 : 5) : 0;
    if (values.given("major-every")) every = values.count("major-every");
    const bool labels = values.flag("labels");
    const bool clockwise = values.text("direction") == "clockwise";
    const LabelStyle style = labelStyle(values);
    const double titleSize = style.titleSize();
    // A tick carries each line on past its scale's side, short of the
    // labels by the room between two labels.
    const double tick = style.gap - style.spacing;

    const std::string titleA = values.text("a-title"), titleB = values.text("b-title"),
                      titleC = values.text("c-title");
    const double tall = std::sqrt(3.0) / 2;
    // The triangle made smaller until its labels, and the titles by its
    // corners, fit inside the margins.
    Rect room = area;
    Point a, b, c;
    std::vector<Label> all, titles;
    for (int pass = 0;; ++pass) {
        const double side = std::min(room.width(), room.height() / tall);
        if (side < 10 || pass == 20)
            throw Error("the labels and titles leave no room for the triangle inside the "
                        "margins: take a larger sheet, a smaller --margin or a smaller "
                        "--label-size");
        const Rect fit = centred(room, side, side * tall);
        a = {(fit.left + fit.right) / 2, fit.top}, b = {fit.left, fit.bottom},
        c = {fit.right, fit.bottom};
        // Each label on its line carried on past the side.
        all.clear();
        double highest = a.y, lowest = b.y;
        for (long i = 0; labels && i <= n; ++i) {
            const double t = static_cast<double>(i) / static_cast<double>(n);
            const std::string text = percent(i, n);
            const int rank = roundness(100 * t);
            for (const Scale &scale : scales(a, b, c, clockwise)) {
                const Text label = textBeside(between(scale.from, scale.to, t), scale.out.x,
                                              scale.out.y, style.gap, style.size, text);
                all.push_back({label, rank});
                highest = std::min(highest, textBox(label).top);
                lowest = std::max(lowest, textBox(label).bottom);
            }
        }
        // The parts' names: A's above the top corner, B's and C's under
        // theirs, each moved inwards as far as the margins ask.
        titles.clear();
        for (const auto &[title, corner] : {std::pair{titleA, a}, {titleB, b}, {titleC, c}}) {
            if (title.empty()) continue;
            const bool top = corner.y < b.y;
            Text t = textBeside({corner.x, top ? highest : lowest}, 0, top ? -1 : 1, style.gap,
                                titleSize, title);
            const Rect box = textBox(t);
            t.centre.x +=
                std::max(0.0, area.left - box.left) - std::max(0.0, box.right - area.right);
            titles.push_back({t, 0});
        }
        double over = 0;
        for (const auto *list : {&all, &titles})
            for (const Label &l : *list) {
                const Rect box = textBox(l.text);
                over = std::max({over, area.left - box.left, box.right - area.right,
                                 area.top - box.top, box.bottom - area.bottom});
            }
        // The ticks at the corners reach farthest out.
        for (const Scale &scale : scales(a, b, c, clockwise))
            for (const Point &p : {scale.from, scale.to}) {
                const double x = p.x + tick * scale.out.x, y = p.y + tick * scale.out.y;
                over =
                    std::max({over, area.left - x, x - area.right, area.top - y, y - area.bottom});
            }
        if (over <= 1e-9) break;
        room = {room.left + over, room.top + over, room.right - over, room.bottom - over};
    }

    const Pen minor = minorPen(values), major = majorPen(values);
    Pen minorTick = minor, majorTick = major;
    minorTick.dash.clear();
    majorTick.dash.clear();
    for (long i = 0; i <= n; ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(n);
        const bool isMajor = i == 0 || i == n || (every > 0 && i % every == 0);
        for (const Scale &scale : scales(a, b, c, clockwise)) {
            const Point p = between(scale.from, scale.to, t);
            sheet.add(Line{p, {p.x + tick * scale.out.x, p.y + tick * scale.out.y}},
                      isMajor ? majorTick : minorTick);
        }
    }
    for (bool wantMajor : {false, true})
        for (long i = 1; i < n; ++i) {
            const bool isMajor = every > 0 && i % every == 0;
            if (isMajor != wantMajor) continue;
            const double t = static_cast<double>(i) / static_cast<double>(n);
            const Pen &pen = isMajor ? major : minor;
            sheet.add(Line{between(b, a, t), between(c, a, t)}, pen); // A = t
            sheet.add(Line{between(c, b, t), between(a, b, t)}, pen); // B = t
            sheet.add(Line{between(a, c, t), between(b, c, t)}, pen); // C = t
        }
    sheet.add(Line{b, c}, major);
    sheet.add(Line{c, a}, major);
    sheet.add(Line{a, b}, major);

    Pen ink = major;
    ink.dash.clear();
    if (labels) placeLabels(sheet, all, ink, area, style.spacing);
    if (placeLabels(sheet, titles, ink, area, style.spacing).size() != titles.size())
        throw Error("the titles do not fit side by side inside the margins: take shorter ones or "
                    "a larger sheet");
    return sheet;
}

} // namespace

Kind ternaryKind() {
    const std::vector<Option> options = ruledOptions(
        {
            countOption("divisions", "equal steps from one side to the opposite corner", "10", 1,
                        1000),
            majorEveryOption("every Nth line of each family is a major line (default: every 10 "
                             "percent, or 50 with 10 divisions)"),
            choiceOption("direction", {"clockwise", "counterclockwise"},
                         "how the scales read round the triangle: clockwise (A up the left "
                         "side) or counterclockwise (A up the right side)",
                         "clockwise"),
            textOption("a-title", "TEXT", "the name of the part at the top corner"),
            textOption("b-title", "TEXT", "the name of the part at the bottom left corner"),
            textOption("c-title", "TEXT", "the name of the part at the bottom right corner"),
        },
        {labelOptions()});
    return {"ternary",
            "an equilateral triangle of three parts, each from 0 to 100 percent",
            "--divisions 10 --labels",
            options,
            build,
            "Ternary"};
}

} // namespace paper
