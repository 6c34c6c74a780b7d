/*
 * Places a paper on its sheet: the margin comes off every side, whole cells are counted and
 * centred in what is left, and lines are trimmed to a rectangle. A size that leaves no room ends
 * in an Error whose message names the option the user gave.
 */
#include "paper/layout.h"

#include <cmath>

namespace paper {

// With a 10 mm margin on a 210 x 297 sheet the area runs from (10, 10) to (200, 287); a margin of
// half the width or height or more is refused.
Rect marginArea(const Values &values, double width, double height) {
    const double margin = values.length("margin");
    if (2 * margin >= width || 2 * margin >= height)
        throw Error("--margin wants a length that leaves room on the sheet, not " +
                    millimetres(margin));
    return {margin, margin, width - margin, height - margin};
}

long wholeCells(double room, double cell, double extra, long least, const Values &values,
                const Rect &area) {
    // A hair's tolerance, so that cells that fit exactly are not lost to
    // rounding.
    const double fit = std::floor((room - extra) / cell + 1e-9);
    // Written as !(fit >= least) so that a NaN quotient, such as 0 / 0, is refused too.
    if (!(fit >= least))
        throw Error("--pitch " + values.text("pitch") + " is too large: no whole cell fits in " +
                    millimetres(area.width()) + " x " + millimetres(area.height()) +
                    " inside the margins");
    return static_cast<long>(fit);
}

Rect centred(const Rect &area, double w, double h) {
    const double left = area.left + (area.width() - w) / 2,
                 top = area.top + (area.height() - h) / 2;
    return {left, top, left + w, top + h};
}

// Tracing (0, 0)-(10, 0) against left 2 and right 8: the left edge raises t0 to 0.2 and the right
// lowers t1 to 0.8, giving (2, 0)-(8, 0).
std::optional<Line> clipLine(Line line, const Rect &clip) {
    // Liang-Barsky: the line as a + t (b - a), t from 0 to 1.
    const double dx = line.b.x - line.a.x, dy = line.b.y - line.a.y;
    double t0 = 0, t1 = 1;
    auto edge = [&](double p, double q) {
        if (p == 0) return q >= 0;
        const double t = q / p;
        if (p < 0) {
            if (t > t1) return false;
            if (t > t0) t0 = t;
        } else {
            if (t < t0) return false;
            if (t < t1) t1 = t;
        }
        return true;
    };
    if (!edge(-dx, line.a.x - clip.left) || !edge(dx, clip.right - line.a.x) ||
        !edge(-dy, line.a.y - clip.top) || !edge(dy, clip.bottom - line.a.y))
        return std::nullopt;
    if (t1 <= t0) return std::nullopt;
    const Point a{line.a.x + t0 * dx, line.a.y + t0 * dy};
    const Point b{line.a.x + t1 * dx, line.a.y + t1 * dy};
    return Line{a, b};
}

} // namespace paper
