// The Smith chart: normalised impedances z = r + jx at their reflection
// coefficients (z - 1) / (z + 1) inside a circle of radius R. Resistance r
// is a circle with its centre R r / (1 + r) right of the chart's centre and
// radius R / (1 + r); reactance x an arc of the circle with its centre at
// (R, R / x) (up for x > 0) and radius R / |x|, cut at the chart's rim. The
// finer lines stop where the coarser grid takes over, as on printed charts.
// The admittance chart is the same turned half a turn. Round the chart, if
// asked, the rings of wavelengths and of the reflection coefficient's
// angle; under it a key to the rings and the radially scaled rulers.
#include "paper/axis.h"
#include "paper/axis_paper.h"
#include "paper/kind.h"
#include "paper/labels.h"
#include "paper/scale_marks.h"
#include "paper/smith_scales.h"
#include "paper/write/helvetica.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace paper {

namespace {

constexpr double kEndless = std::numeric_limits<double>::infinity();
constexpr double kDegrees = 180 / std::numbers::pi;

// The values ruled, for resistance and reactance alike, and how far each
// line reaches into the other family: a fine line ends at the coarser
// line of that value.
struct Value {
    double v;
    bool major;
    double reach;
};
const Value kValues[] = {
    {0.1, false, 2},       {0.2, true, kEndless}, {0.3, false, 2},       {0.4, false, 2},
    {0.5, true, kEndless}, {0.6, false, 2},       {0.7, false, 2},       {0.8, false, 2},
    {0.9, false, 2},       {1, true, kEndless},   {1.2, false, 5},       {1.4, false, 5},
    {1.6, false, 5},       {1.8, false, 5},       {2, true, kEndless},   {3, false, 10},
    {4, false, 10},        {5, true, kEndless},   {10, false, kEndless}, {20, false, kEndless},
    {50, false, kEndless},
};

// The reflection coefficient of r + jx, as a point of the unit chart (y up).
Point gamma(double r, double x) {
    const double d = (r + 1) * (r + 1) + x * x;
    if (!std::isfinite(r) || !std::isfinite(x)) return {1, 0};
    return {(r * r - 1 + x * x) / d, 2 * x / d};
}

double angleAbout(Point centre, Point p) {
    return std::atan2(p.y - centre.y, p.x - centre.x) * kDegrees;
}

double normalised(double degrees) {
    return std::fmod(std::fmod(degrees, 360) + 360, 360);
}

// A chart's shapes in units of its radius, y up, before placing.
struct Curve {
    Point centre;
    double radius, start, sweep; // sweep 360: a whole circle
    bool major;
};

std::vector<Curve> chart() {
    std::vector<Curve> out;
    for (const Value &value : kValues) {
        const double r = value.v;
        // Resistance r: the part with |x| up to its reach, about its
        // leftmost point (x = 0).
        const Point c{r / (1 + r), 0};
        if (std::isinf(value.reach)) {
            out.push_back({c, 1 / (1 + r), 0, 360, value.major});
        } else {
            const double phi = angleAbout(c, gamma(r, value.reach));
            out.push_back({c, 1 / (1 + r), phi, 360 - 2 * phi, value.major});
        }
        // Reactance +x and -x: from the rim to resistance `reach` (or to
        // the chart's right end).
        const double x = value.v;
        const Point up{1, 1 / x};
        const double from = angleAbout(up, gamma(0, x));
        const double to = std::isinf(value.reach) ? 270 : angleAbout(up, gamma(value.reach, x));
        const double sweep = normalised(to - from);
        out.push_back({up, 1 / x, normalised(from), sweep, value.major});
        out.push_back({{1, -1 / x}, 1 / x, normalised(-from - sweep), sweep, value.major});
    }
    return out;
}

struct RimLabel {
    double angle; // degrees about the chart's centre, as seen
    std::string text;
    int rank;
};

std::vector<RimLabel> rimLabels() {
    std::vector<RimLabel> out{{180, "0", -2000}};
    for (const Value &value : kValues) {
        const double a = angleAbout({0, 0}, gamma(0, value.v));
        const int rank = roundness(value.v) - (value.major ? 1000 : 0);
        out.push_back({a, "j" + valueText(value.v), rank});
        out.push_back({-a, "-j" + valueText(value.v), rank});
    }
    return out;
}

// A rim label's text just beside the rim of a chart of radius R about c:
// outside it, or inside it `depth` mm in from the rim.
Text rimText(const RimLabel &label, Point c, double R, const LabelStyle &style, bool inside,
             double depth = 0) {
    const double a = label.angle / kDegrees, dx = std::cos(a), dy = -std::sin(a);
    if (!inside)
        return textBeside({c.x + R * dx, c.y + R * dy}, dx, dy, style.gap, style.size, label.text);
    const double r = R - depth;
    return textBeside({c.x + r * dx, c.y + r * dy}, -dx, -dy, style.gap, style.size, label.text);
}

// The widest and tallest of the rim labels: how deep a row of them
// reaches in from the rim along a direction.
double rowDepth(const std::vector<RimLabel> &rim, double angle, const LabelStyle &style) {
    double wide = 0, tall = 0;
    for (const RimLabel &l : rim) {
        const Rect box = textBox({{0, 0}, style.size, l.text});
        wide = std::max(wide, box.width()), tall = std::max(tall, box.height());
    }
    const double a = angle / kDegrees;
    return style.gap + wide * std::fabs(std::cos(a)) + tall * std::fabs(std::sin(a));
}

// The labels round a chart and on it.
struct Around {
    std::vector<Label> labels, onChart;
};

Sheet build(const Values &values, double width, double height) {
    const Rect area = marginArea(values, width, height);
    const bool labels = values.flag("labels"), admittance = values.flag("admittance");
    const bool rings = values.flag("wavelengths"), rulers = values.flag("scales");
    const LabelStyle style = labelStyle(values);
    const SidePens pens(values);
    Pen inkY = pens.ink;
    inkY.color = values.color("admittance-color");
    const auto rim = rimLabels();
    std::vector<RimLabel> rimY; // the susceptances', where the turned chart meets the rim
    for (RimLabel l : rim)
        if (l.text != "0") {
            l.angle += 180;
            l.rank += 100000; // after the impedance chart's labels
            rimY.push_back(l);
        }

    // Everything round a chart of radius R about c: the labels on `sheet`'s
    // lines or beside them, and the rings and rulers drawn on `sheet`.
    auto around = [&](Sheet &sheet, Point c, double R) {
        Around out;
        if (labels) {
            // The impedance chart's rim labels outside it, or inside where
            // the rings take the outside; the admittance chart's inside,
            // within the impedance chart's when those are inside too.
            for (const RimLabel &l : rim)
                (rings ? out.onChart : out.labels)
                    .push_back({rimText(l, c, R, style, rings), l.rank});
            if (admittance)
                for (const RimLabel &l : rimY)
                    out.onChart.push_back(
                        {rimText(l, c, R, style, true,
                                 rings ? rowDepth(rim, l.angle, style) + style.spacing : 0),
                         l.rank, &inkY});
            // Resistance just above the real axis, left of its circle's
            // crossing; conductance just below, right of its own.
            const double above = c.y - style.spacing - kCapHeight * style.size / 2;
            const double below = c.y + style.spacing + kCapHeight * style.size / 2;
            for (const Value &value : kValues) {
                const double u = R * (value.v - 1) / (value.v + 1);
                const int rank = roundness(value.v) - (value.major ? 1000 : 0);
                out.onChart.push_back(
                    {textAt(c.x + u - style.spacing, above, 1, style.size, valueText(value.v)),
                     rank});
                if (admittance)
                    out.onChart.push_back(
                        {textAt(c.x - u + style.spacing, below, -1, style.size, valueText(value.v)),
                         rank + 100000, &inkY});
            }
        }
        // What comes under the chart starts below its rim labels.
        double bottom = c.y + R;
        for (const Label &l : out.labels)
            bottom = std::max(bottom, textBox(l.text).bottom);
        if (rings) {
            bottom = c.y + addSmithRings(sheet, c, R, pens, style, out.labels);
            for (const std::string &line : smithRingKey()) {
                Text key = textAt(c.x, 0, 0, style.size, line);
                key.centre.y = bottom + 2 * style.spacing - textBox(key).top;
                bottom = textBox(key).bottom;
                out.labels.push_back({key, -10000000});
            }
        }
        if (rulers)
            addSmithRulers(sheet, c, R, bottom + 4 * style.spacing + style.size, pens, style,
                           out.labels);
        return out;
    };

    // The largest chart that fits with all that is round it, centred.
    auto extent = [&](Point c, double R) {
        Sheet scratch{width, height, {}, {}};
        const Around a = around(scratch, c, R);
        Rect ink{c.x - R, c.y - R, c.x + R, c.y + R};
        auto take = [&](const Rect &box) {
            ink = {std::min(ink.left, box.left), std::min(ink.top, box.top),
                   std::max(ink.right, box.right), std::max(ink.bottom, box.bottom)};
        };
        for (const auto *list : {&a.labels, &a.onChart})
            for (const Label &l : *list)
                take(textBox(l.text));
        for (const Shape &s : scratch.shapes) {
            if (const auto *line = std::get_if<Line>(&s.geometry)) {
                take({line->a.x, line->a.y, line->a.x, line->a.y});
                take({line->b.x, line->b.y, line->b.x, line->b.y});
            } else if (const auto *circle = std::get_if<Circle>(&s.geometry)) {
                const Point o = circle->centre;
                const double r = circle->radius;
                take({o.x - r, o.y - r, o.x + r, o.y + r});
            }
        }
        return ink;
    };
    const Point middle{(area.left + area.right) / 2, (area.top + area.bottom) / 2};
    double most = std::min(area.width(), area.height()) / 2;
    Point c = middle;
    for (int i = 0; i < 50 && most >= 5; ++i) {
        const Rect ink = extent(middle, most);
        const double over = std::max(
            {ink.right - area.right, area.left - ink.left, (ink.height() - area.height()) / 2});
        if (over <= 1e-9) break;
        most -= over;
    }
    if (most < 5)
        throw Error("the chart and its labels and scales leave no room inside the margins: take "
                    "a larger sheet or a smaller --label-size");
    double R = most;
    if (values.given("diameter")) {
        R = values.length("diameter") / 2;
        if (R > most + 1e-9)
            throw Error("--diameter " + values.text("diameter") + " is too large: at most " +
                        millimetres(2 * most) + " fits inside the margins" +
                        (labels || rings || rulers ? " with the labels and scales" : ""));
    }
    {
        // Centred down the area: moved by as much as its ink is off centre.
        const Rect ink = extent(middle, R);
        c.y = middle.y + (middle.y - (ink.top + ink.bottom) / 2);
    }

    Sheet sheet{width, height, {}, {}};
    const Pen minor = minorPen(values), major = majorPen(values);
    Pen minorY = minor, majorY = major;
    minorY.color = majorY.color = values.color("admittance-color");
    const auto curves = chart();
    // Placed on the sheet; the admittance chart turned half a turn.
    auto add = [&](const Curve &k, bool turned, const Pen &pen) {
        const double sign = turned ? -1 : 1;
        const Point centre{c.x + sign * R * k.centre.x, c.y - sign * R * k.centre.y};
        if (k.sweep >= 360)
            sheet.add(Circle{centre, R * k.radius}, pen);
        else
            sheet.add(Arc{centre, R * k.radius, normalised(k.start + (turned ? 180 : 0)), k.sweep},
                      pen);
    };
    for (bool turned : {true, false}) {
        if (turned && !admittance) continue;
        for (bool wantMajor : {false, true})
            for (const Curve &k : curves)
                if (k.major == wantMajor)
                    add(k, turned,
                        wantMajor ? (turned ? majorY : major) : (turned ? minorY : minor));
    }
    sheet.add(Circle{c, R}, major);
    sheet.add(Line{{c.x - R, c.y}, {c.x + R, c.y}}, major);

    // The labels on the chart first, the lines giving way to them; then
    // those round it.
    Around a = around(sheet, c, R);
    std::vector<Label> all = a.labels;
    all.insert(all.end(), a.onChart.begin(), a.onChart.end());
    Sheet texts{width, height, {}, {}};
    const auto boxes = placeLabels(texts, all, pens.ink, area, style.spacing);
    // Only the labels inside the rim cut lines: those outside sit clear of
    // the rings' ticks.
    std::vector<Rect> onChart;
    for (const Rect &box : boxes) {
        const double x = (box.left + box.right) / 2 - c.x, y = (box.top + box.bottom) / 2 - c.y;
        if (std::hypot(x, y) < R) onChart.push_back(box);
    }
    clearUnder(sheet, onChart, style.spacing / 2);
    for (const Shape &s : texts.shapes)
        sheet.add(s.geometry, texts.penOf(s));
    return sheet;
}

} // namespace

Kind smithKind() {
    Option admittanceColor = colorOption();
    admittanceColor.name = "admittance-color";
    admittanceColor.help = "the admittance chart's colour";
    admittanceColor.fallback = "#2f6fd0";
    const std::vector<Option> options = ruledOptions(
        {lengthOption("diameter", "the chart's diameter (default: as large as fits)"),
         flagOption("admittance", "overlay the admittance chart (the same turned half a turn)"),
         admittanceColor,
         flagOption("wavelengths",
                    "rings round the chart: wavelengths toward the generator and toward the "
                    "load, and the reflection coefficient's angle in degrees"),
         flagOption("scales", "rulers under the chart, as long as its radius: SWR, return loss "
                              "in dB and the reflection coefficient")},
        {labelOptions()});
    return {"smith",
            "the Smith chart of impedances, with the admittance chart if asked",
            "--diameter 150mm --labels",
            options,
            build,
            "Smith Chart"};
}

} // namespace paper
