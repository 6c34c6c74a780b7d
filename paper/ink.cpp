/*
 * Measures where a sheet's ink reaches and widens a margin until that ink clears a printer's
 * unprintable edges. inkBounds walks every shape with one Bounds visitor, setting its reach to
 * half that shape's pen width before each visit, so the rectangle grows across all shapes.
 * stretchedEdges maps the page's edges onto a drawing scaled about the centre. fittedToEdges
 * builds the sheet, measures how far the ink overshoots, and builds it once more with a wider
 * margin when needed.
 */
#include "paper/ink.h"

#include "paper/write/helvetica.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace paper {

namespace {

struct Bounds {
    // Starts inverted so the first point added sets every side; a sheet with no shapes keeps left
    // beyond right.
    Rect r{std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
           std::numeric_limits<double>::lowest(), std::numeric_limits<double>::lowest()};
    double reach = 0; // half the pen's width

    void add(Point p, double around) {
        r.left = std::min(r.left, p.x - around);
        r.right = std::max(r.right, p.x + around);
        r.top = std::min(r.top, p.y - around);
        r.bottom = std::max(r.bottom, p.y + around);
    }
    void operator()(const Line &l) {
        add(l.a, reach);
        add(l.b, reach);
    }
    void operator()(const Circle &c) { add(c.centre, c.radius + reach); }
    void operator()(const Arc &a) {
        // Its ends, and the points due right, up, left and down that it
        // passes (y runs down, a positive sweep counter-clockwise as seen).
        auto at = [&](double degrees) {
            const double t = degrees * std::numbers::pi / 180;
            return Point{a.centre.x + a.radius * std::cos(t), a.centre.y - a.radius * std::sin(t)};
        };
        // Ordering the ends lets a negative sweep be handled like a positive one.
        const double from = std::min(a.start, a.start + a.sweep);
        const double to = std::max(a.start, a.start + a.sweep);
        add(at(from), reach);
        add(at(to), reach);
        // Visits each multiple of 90 degrees inside [from, to]; for start 45 and sweep 100 (45 to
        // 145) only k = 1, the top point, is added.
        for (double k = std::ceil(from / 90); k * 90 <= to; ++k)
            add(at(k * 90), reach);
    }
    void operator()(const Dot &d) { add(d.centre, d.diameter / 2); }
    void operator()(const Text &t) {
        // Capitals and accents above the middle, descenders below.
        const double half = helveticaWidth(winAnsi(t.text)) * t.size / 2;
        r.left = std::min(r.left, t.centre.x - half);
        r.right = std::max(r.right, t.centre.x + half);
        // The box spans 0.6 of the size above and below the centre.
        r.top = std::min(r.top, t.centre.y - 0.6 * t.size);
        r.bottom = std::max(r.bottom, t.centre.y + 0.6 * t.size);
    }
};

} // namespace

Rect inkBounds(const Sheet &sheet) {
    Bounds bounds;
    for (const Shape &shape : sheet.shapes) {
        bounds.reach = sheet.penOf(shape).width / 2;
        std::visit(bounds, shape.geometry);
    }
    return bounds.r;
}

namespace {

// Up to the next hundredth of a mm.
double hundredthsUp(double mm) {
    // The small subtraction keeps a value already on a hundredth, such as 4.2 that multiplies to
    // just over 420, from rounding up to 4.21.
    return std::ceil(mm * 100 - 1e-6) / 100;
}

} // namespace

Edges stretchedEdges(const Edges &e, double width, double height, double across, double down) {
    auto moved = [](double edge, double half, double s) {
        // For half 105, edge 5 and s 1.02: 105 - 100 / 1.02 ≈ 6.96; a result below zero is clamped
        // to 0.
        return std::max(0.0, half - (half - edge) / s);
    };
    const double w = width / 2, h = height / 2;
    return {moved(e.left, w, across), moved(e.top, h, down), moved(e.right, w, across),
            moved(e.bottom, h, down)};
}

Sheet fittedToEdges(double asked, const Edges &e, const std::function<Sheet(double margin)> &make,
                    double &margin) {
    margin = std::max(asked, hundredthsUp(std::max({e.left, e.top, e.right, e.bottom})));
    Sheet sheet = make(margin);
    // How far the ink still reaches over the edges.
    const Rect ink = inkBounds(sheet);
    // An inverted rectangle means no ink, so nothing overshoots.
    const double over =
        ink.left > ink.right
            ? 0
            : std::max({e.left - ink.left, e.top - ink.top, ink.right - (sheet.width - e.right),
                        ink.bottom - (sheet.height - e.bottom)});
    // Rebuilds only once; the second sheet is not measured again.
    if (over > 1e-9) {
        margin = hundredthsUp(margin + over);
        sheet = make(margin);
    }
    return sheet;
}

} // namespace paper
