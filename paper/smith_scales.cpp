/*
 * Draws a Smith chart's outer scales: rings of angle and wavelength round the rim, then straight
 * rulers for SWR, return loss and reflection coefficient below it. Each ring or ruler is a table
 * entry that maps a value to a position and lists its labelled values and tick steps. scaleMarks
 * turns an entry into marks, and addMarks draws them and appends their numbers to labels. Rings
 * grow outward, each starting past the previous ring's farthest label box; rulers stack downward,
 * each below the previous one's numbers.
 */
#include "paper/smith_scales.h"

#include "paper/axis.h"
#include "paper/write/helvetica.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>

namespace paper {

namespace {

constexpr double kRadians = std::numbers::pi / 180;
constexpr int kNameRank = -10000000; // names are never left out

// Every `step` from 0 to `end`, both included.
std::vector<double> every(double step, double end) {
    std::vector<double> out;
    // The 1e-9 slack keeps `end` when k * step lands just above it by rounding: every(0.01, 0.5)
    // yields 51 values, 0 through 0.5.
    for (long k = 0; static_cast<double>(k) * step <= end + 1e-9; ++k)
        out.push_back(static_cast<double>(k) * step);
    return out;
}

// A ring: its values, each at an angle about the centre (degrees, counter-
// clockwise from the right end), numbered at the labelled ones.
struct Ring {
    std::function<double(double)> angle;
    std::vector<double> labelled; // the last at the first's place: not numbered again
    std::function<std::string(double)> text;
    std::vector<double> steps;
};

std::string wavelengths(double d) {
    // Zero prints as 0.0 rather than 0.00, and anything under 1e-9 counts as zero.
    if (d < 1e-9) return "0.0";
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", d);
    return text;
}

std::string degrees(double a) {
    // Angles above 180 print as negatives, so 270 gives -90; 180 itself is both ends and gets a
    // plus-minus sign.
    if (std::fabs(a - 180) < 1e-9) return "\u00b1180";
    return valueText(a < 180 ? a : a - 360);
}

// Half a wavelength is a full turn at 720 degrees per wavelength, from the left end (180). The
// middle ring adds, so it runs counter-clockwise; the outer ring subtracts, so it runs clockwise:
// 0.25 there gives 180 - 180 = 0, the right end.
const std::vector<Ring> &ringsFromInside() {
    static const std::vector<Ring> rings{
        {[](double a) { return a; }, every(10, 360), degrees, {1, 2, 5}},
        {[](double d) { return 180 + 720 * d; },
         every(0.01, 0.5),
         wavelengths,
         {0.001, 0.002, 0.005}},
        {[](double d) { return 180 - 720 * d; },
         every(0.01, 0.5),
         wavelengths,
         {0.001, 0.002, 0.005}},
    };
    return rings;
}

// A ruler: where a value lies, as a fraction of the radius from the centre.
struct Ruler {
    std::string name;
    std::function<double(double)> at;
    std::vector<double> labelled;
    std::vector<double> steps;
};

const std::vector<Ruler> &rulers() {
    static const std::vector<Ruler> list{
        {"SWR",
         [](double s) { return (s - 1) / (s + 1); },
         {1, 1.2, 1.4, 1.6, 1.8, 2, 2.5, 3, 4, 5, 6, 8, 10, 15, 20, 40, 100},
         {0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1, 2, 5, 10, 20}},
        {"return loss, dB",
         [](double loss) { return std::pow(10.0, -loss / 20); },
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 14, 16, 18, 20, 25, 30, 40},
         {0.1, 0.2, 0.5, 1, 2, 5}},
        {"reflection coefficient", [](double g) { return g; }, every(0.1, 1), {0.01, 0.02, 0.05}},
    };
    return list;
}

} // namespace

double addSmithRings(Sheet &sheet, Point c, double R, const SidePens &pens, const LabelStyle &style,
                     std::vector<Label> &labels) {
    // Starting at the rim means no circle is drawn inside the first ring; each later ring gets one
    // at its own inner radius.
    double inner = R;
    for (const Ring &ring : ringsFromInside()) {
        if (inner > R) sheet.add(Circle{c, inner}, pens.longTick);
        auto track = [&](double v) {
            const double a = ring.angle(v) * kRadians;
            // The sine is negated because the sheet's y runs downward while angles count
            // counter-clockwise.
            const Point out{std::cos(a), -std::sin(a)};
            return Place{{c.x + inner * out.x, c.y + inner * out.y}, out};
        };
        // Mark spacing is measured as arc length at this ring's radius, so tick density follows
        // the ring's size.
        auto marks = scaleMarks(ring.labelled, ring.text, ring.steps, 0.8,
                                [&](double v) { return inner * ring.angle(v) * kRadians; });
        // The last labelled value lies where the first does.
        std::erase_if(marks, [&](const Mark &m) { return m.value == ring.labelled.back(); });
        const std::size_t before = labels.size();
        addMarks(sheet, track, marks, pens.tick, pens.longTick, style, labels);
        // The ring's outer edge is at least one long tick out, then grows to reach the farthest
        // corner of any label just added.
        double outer = inner + tickLength(Mark::Size::Long, style);
        for (std::size_t i = before; i < labels.size(); ++i) {
            const Rect box = textBox(labels[i].text);
            for (double x : {box.left, box.right})
                for (double y : {box.top, box.bottom})
                    outer = std::max(outer, std::hypot(x - c.x, y - c.y));
        }
        inner = outer + style.spacing;
    }
    // A closing circle outside the last ring's numbers; its radius is what the caller gets back.
    sheet.add(Circle{c, inner}, pens.longTick);
    return inner;
}

std::vector<std::string> smithRingKey() {
    return {"outer ring: wavelengths toward generator", "middle ring: wavelengths toward load",
            "inner ring: angle of reflection coefficient, degrees"};
}

double addSmithRulers(Sheet &sheet, Point c, double R, double top, const SidePens &pens,
                      const LabelStyle &style, std::vector<Label> &labels) {
    const Point down{0, 1};
    double y = top, last = top;
    for (const Ruler &ruler : rulers()) {
        auto mm = [&](double v) { return R * ruler.at(v); };
        const auto text = [](double v) { return valueText(v); };
        const auto marks =
            scaleMarks(readable(ruler.labelled, text, mm, true, style), text, ruler.steps, 0.8, mm);
        sheet.add(Line{{c.x, y}, {c.x + R, y}}, pens.longTick);
        addMarks(
            sheet,
            [&](double v) {
                return Place{{c.x + mm(v), y}, down};
            },
            marks, pens.tick, pens.longTick, style, labels);
        labels.push_back(
            {textAt(c.x - 2 * style.spacing, y, 1, style.size, ruler.name), kNameRank});
        // The next ruler's name, centred on its line, clear of these
        // numbers by more than a label's spacing.
        last = y + scaleDepth(marks, down, style);
        y = last + 3 * style.spacing + kCapHeight * style.size / 2;
    }
    return last;
}

} // namespace paper
