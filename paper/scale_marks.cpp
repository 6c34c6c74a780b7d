/*
 * Builds the marks of a scale, draws their ticks and queues their numbers as labels, to be placed
 * later with the rest of a sheet's labels. scaleMarks numbers given values and fills each gap with
 * the finest step whose ticks stay apart, while readable thins out numbers that would collide.
 * addMarks turns marks into ticks along a Track, and the depth and room functions measure how far
 * that reaches so a caller can leave space for the side scales. Scale names rank ahead of every
 * number.
 */
#include "paper/scale_marks.h"

#include "paper/axis.h"
#include "paper/write/helvetica.h"

#include <algorithm>
#include <cmath>

namespace paper {

namespace {

// The multiples of `step` strictly between a and b (a < b).
std::vector<double> multiplesBetween(double a, double b, double step) {
    std::vector<double> out;
    const double hair = 1e-9;
    // step must be above 0. With a 1, b 2 and step 0.2, k starts at 6 and gives 1.2, 1.4, 1.6,
    // 1.8, stopping at 2.0; tolerances grow with the values so rounding neither keeps a value
    // equal to a or b nor drops one just inside.
    for (auto k = static_cast<long>(std::floor(a / step + hair)) + 1;; ++k) {
        const double v = static_cast<double>(k) * step;
        if (v >= b - hair * std::max(1.0, std::fabs(b))) break;
        if (v > a + hair * std::max(1.0, std::fabs(a))) out.push_back(v);
    }
    return out;
}

} // namespace

double tickLength(Mark::Size size, const LabelStyle &style) {
    switch (size) {
    case Mark::Size::Long:
        // With 3 mm labels: long 1.8 mm, middle 1.35, short 0.9.
        return 0.6 * style.size;
    case Mark::Size::Middle:
        return 0.45 * style.size;
    case Mark::Size::Short:
        break;
    }
    return 0.3 * style.size;
}

std::vector<Mark> scaleMarks(const std::vector<double> &labelled,
                             const std::function<std::string(double)> &text,
                             const std::vector<double> &steps, double apart,
                             const std::function<double(double)> &mm) {
    std::vector<Mark> marks;
    for (double v : labelled)
        marks.push_back({v, Mark::Size::Long, text(v), roundness(v)});
    // Pairs are taken either way round, so labelled values may run up or down the scale.
    for (std::size_t i = 0; i + 1 < labelled.size(); ++i) {
        const double a = std::min(labelled[i], labelled[i + 1]),
                     b = std::max(labelled[i], labelled[i + 1]);
        for (double step : steps) {
            const auto found = multiplesBetween(a, b, step);
            if (found.empty()) continue;
            bool fits = true;
            double last = a;
            // Gaps run from a through each multiple to b: with 1 and 2 eight mm apart and apart 1,
            // tenths lie 0.8 mm apart and fail, while fifths at 1.6 mm fit.
            for (double v : found) {
                fits = fits && std::fabs(mm(v) - mm(last)) >= apart;
                last = v;
            }
            fits = fits && std::fabs(mm(b) - mm(last)) >= apart;
            if (!fits) continue;
            const double middle = (a + b) / 2;
            for (double v : found) {
                // A middle mark appears only when a step splits the gap evenly, as halves do;
                // fifths between 1 and 2 miss 1.5, so all their marks stay short.
                const bool half = std::fabs(v - middle) <= 1e-9 * std::max(1.0, std::fabs(v));
                marks.push_back({v, half ? Mark::Size::Middle : Mark::Size::Short, "", 0});
            }
            break;
        }
    }
    return marks;
}

std::vector<double> readable(const std::vector<double> &values,
                             const std::function<std::string(double)> &text,
                             const std::function<double(double)> &mm, bool across,
                             const LabelStyle &style) {
    // stable_sort keeps values of equal roundness in the given order; the last loop restores the
    // original order.
    std::vector<double> order = values;
    std::stable_sort(order.begin(), order.end(),
                     [](double a, double b) { return roundness(a) < roundness(b); });
    auto half = [&](double v) {
        const Rect box = textBox({{0, 0}, style.size, text(v)});
        return (across ? box.width() : box.height()) / 2;
    };
    std::vector<double> kept;
    for (double v : order)
        if (std::all_of(kept.begin(), kept.end(), [&](double k) {
                // Two numbers clash unless their centres lie at least both half-extents plus the
                // spacing apart; across uses the boxes' widths, otherwise their heights.
                return std::fabs(mm(v) - mm(k)) >= half(v) + half(k) + style.spacing;
            }))
            kept.push_back(v);
    std::vector<double> out;
    for (double v : values)
        if (std::find(kept.begin(), kept.end(), v) != kept.end()) out.push_back(v);
    return out;
}

std::vector<Mark> wholeMarks(double from, double to, double length) {
    const double lo = std::min(from, to), hi = std::max(from, to);
    std::vector<double> whole;
    for (double v = std::ceil(lo - 1e-9); v <= hi + 1e-9; ++v)
        whole.push_back(v);
    return scaleMarks(
        whole, [](double v) { return valueText(v); }, {0.1, 0.2, 0.5}, 1.0,
        [&](double v) { return v / (hi - lo) * length; });
}

void addMarks(Sheet &sheet, const Track &track, const std::vector<Mark> &marks, const Pen &pen,
              const Pen &longPen, const LabelStyle &style, std::vector<Label> &labels) {
    const double beyond = tickLength(Mark::Size::Long, style);
    for (const Mark &mark : marks) {
        const Place place = track(mark.value);
        const double length = tickLength(mark.size, style);
        sheet.add(
            Line{place.at, {place.at.x + length * place.out.x, place.at.y + length * place.out.y}},
            mark.size == Mark::Size::Long ? longPen : pen);
        if (mark.text.empty()) continue;
        // Every number starts beyond a long tick, whatever its own tick's size, so the numbers
        // line up.
        const Point end{place.at.x + beyond * place.out.x, place.at.y + beyond * place.out.y};
        labels.push_back(
            {textBeside(end, place.out.x, place.out.y, style.spacing, style.size, mark.text),
             mark.rank});
    }
}

double scaleDepth(const std::vector<Mark> &marks, Point out, const LabelStyle &style) {
    double deepest = 0;
    for (const Mark &mark : marks) {
        if (mark.text.empty()) continue;
        const Rect box = textBox({{0, 0}, style.size, mark.text});
        // The box's extent along out: with 3 mm labels, spacing 1 and a widest number of 6 mm, a
        // right scale reaches 1.8 + 1 + 6 = 8.8 mm.
        deepest =
            std::max(deepest, box.width() * std::fabs(out.x) + box.height() * std::fabs(out.y));
    }
    return tickLength(Mark::Size::Long, style) + style.spacing + deepest;
}

namespace {

Pen solid(Pen pen) {
    pen.dash.clear();
    return pen;
}

// A scale's name with its left end at x and its box's bottom two labels'
// spacings above `above`: clear of the numbers under it.
Text nameAbove(const std::string &name, double x, double above, const LabelStyle &style) {
    Text text = textAt(x, 0, -1, style.size, name);
    // The box is measured with the text at y 0, so subtracting its bottom puts that bottom two
    // spacings above `above`.
    text.centre.y = above - 2 * style.spacing - textBox(text).bottom;
    return text;
}

// The room a name takes above what it names.
double nameRoom(const std::string &name, const LabelStyle &style) {
    return 2 * style.spacing + textBox({{0, 0}, style.size, name}).height();
}

constexpr int kNameRank = -1000000; // names before numbers

} // namespace

SidePens::SidePens(const Values &values)
    : tick(solid(minorPen(values))), longTick(solid(majorPen(values))), ink(longTick) {}

Beside rightScaleRoom(const SideScale &scale, const LabelStyle &style) {
    Beside room;
    const double name = textBox({{0, 0}, style.size, scale.name}).width();
    room.right = std::max(scaleDepth(scale.marks, {1, 0}, style),
                          tickLength(Mark::Size::Long, style) + style.spacing + name);
    // The top number's upper half, then the name.
    room.top = kCapHeight * style.size / 2 + nameRoom(scale.name, style);
    return room;
}

void addRightScale(Sheet &sheet, const Rect &grid, const std::function<double(double)> &at,
                   const SideScale &scale, const SidePens &pens, const LabelStyle &style,
                   std::vector<Label> &labels) {
    addMarks(
        sheet,
        [&](double v) {
            return Place{{grid.right, at(v)}, {1, 0}};
        },
        scale.marks, pens.tick, pens.longTick, style, labels);
    // The name's left end lines up with the numbers' left edge, and `above` is the top of a number
    // centred on the grid's top.
    const double x = grid.right + tickLength(Mark::Size::Long, style) + style.spacing;
    labels.push_back(
        {nameAbove(scale.name, x, grid.top - kCapHeight * style.size / 2, style), kNameRank});
}

double topScaleDepth(const SideScale &scale, const LabelStyle &style) {
    return scaleDepth(scale.marks, {0, -1}, style) + nameRoom(scale.name, style);
}

void addTopScale(Sheet &sheet, double y, double left, const std::function<double(double)> &at,
                 const SideScale &scale, const SidePens &pens, const LabelStyle &style,
                 std::vector<Label> &labels) {
    addMarks(
        sheet,
        [&](double v) {
            return Place{{at(v), y}, {0, -1}};
        },
        scale.marks, pens.tick, pens.longTick, style, labels);
    labels.push_back(
        {nameAbove(scale.name, left, y - scaleDepth(scale.marks, {0, -1}, style), style),
         kNameRank});
}

} // namespace paper
