// The Smith chart: normalised impedances z = r + jx at their reflection
// coefficients (z - 1) / (z + 1) inside a circle of radius R. Resistance r
// is a circle with its centre R r / (1 + r) right of the chart's centre and
// radius R / (1 + r); reactance x an arc of the circle with its centre at
// (R, R / x) (up for x > 0) and radius R / |x|, cut at the chart's rim. The
// finer lines stop where the coarser grid takes over, as on printed charts.
// The admittance chart is the same turned half a turn.
#include "paper/axis.h"
#include "paper/axis_paper.h"
#include "paper/kind.h"
#include "paper/labels.h"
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
    {4, false, 10},        {5, true, kEndless},   {10, false, kEndless},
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

// A rim label's text placed just outside a chart of radius R about c.
Text rimText(const RimLabel &label, Point c, double R, const LabelStyle &style) {
    const double a = label.angle / kDegrees, dx = std::cos(a), dy = -std::sin(a);
    return textBeside({c.x + R * dx, c.y + R * dy}, dx, dy, style.gap, style.size, label.text);
}

Sheet build(const Values &values, double width, double height) {
    Sheet sheet{width, height, {}, {}};
    const Rect area = marginArea(values, width, height);
    const Point c{(area.left + area.right) / 2, (area.top + area.bottom) / 2};
    const bool labels = values.flag("labels");
    const LabelStyle style = labelStyle(values);
    const auto rim = rimLabels();

    // The largest chart that fits with its rim labels.
    double most = std::min(area.width(), area.height()) / 2;
    if (labels)
        for (int i = 0; i < 50; ++i) {
            double over = 0;
            for (const RimLabel &l : rim) {
                const Rect box = textBox(rimText(l, c, most, style));
                over = std::max({over, area.left - box.left, box.right - area.right,
                                 area.top - box.top, box.bottom - area.bottom});
            }
            if (over <= 1e-9) break;
            most -= over;
        }
    if (most < 5)
        throw Error("the chart and its labels leave no room inside the margins: take a larger "
                    "sheet or a smaller --label-size");
    double R = most;
    if (values.given("diameter")) {
        R = values.length("diameter") / 2;
        if (R > most + 1e-9)
            throw Error("--diameter " + values.text("diameter") + " is too large: at most " +
                        millimetres(2 * most) + " fits inside the margins" +
                        (labels ? " with the labels" : ""));
    }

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
        if (turned && !values.flag("admittance")) continue;
        for (bool wantMajor : {false, true})
            for (const Curve &k : curves)
                if (k.major == wantMajor)
                    add(k, turned,
                        wantMajor ? (turned ? majorY : major) : (turned ? minorY : minor));
    }
    sheet.add(Circle{c, R}, major);
    sheet.add(Line{{c.x - R, c.y}, {c.x + R, c.y}}, major);

    if (labels) {
        Pen ink = major, inkY = majorY;
        ink.dash.clear();
        inkY.dash.clear();
        // Resistance just above the real axis, left of its circle's
        // crossing; conductance just below, right of its own.
        std::vector<Label> onAxis, onAxisY, outside;
        const double above = c.y - style.spacing - kCapHeight * style.size / 2;
        const double below = c.y + style.spacing + kCapHeight * style.size / 2;
        for (const Value &value : kValues) {
            const double u = R * (value.v - 1) / (value.v + 1);
            const int rank = roundness(value.v) - (value.major ? 1000 : 0);
            onAxis.push_back(
                {textAt(c.x + u - style.spacing, above, 1, style.size, valueText(value.v)), rank});
            onAxisY.push_back(
                {textAt(c.x - u + style.spacing, below, -1, style.size, valueText(value.v)), rank});
        }
        for (const RimLabel &l : rim)
            outside.push_back({rimText(l, c, R, style), l.rank});
        std::vector<Label> all = outside;
        all.insert(all.end(), onAxis.begin(), onAxis.end());
        if (values.flag("admittance"))
            for (Label &l : onAxisY) {
                l.rank += 100000; // after the impedance chart's labels
                l.pen = &inkY;
                all.push_back(l);
            }
        // The lines give way to the labels on the chart.
        Sheet texts{width, height, {}, {}};
        clearUnder(sheet, placeLabels(texts, all, ink, area, style.spacing), style.spacing / 2);
        for (const Shape &s : texts.shapes)
            sheet.add(s.geometry, texts.penOf(s));
    }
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
         admittanceColor},
        {labelOptions()});
    return {"smith",
            "the Smith chart of impedances, with the admittance chart if asked",
            "--diameter 150mm --labels",
            options,
            build,
            "Smith Chart"};
}

} // namespace paper
