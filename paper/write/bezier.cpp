#include "paper/write/bezier.h"

#include <cmath>
#include <numbers>

namespace paper {

namespace {

// The largest distance from the circle of a standard cubic approximation
// of an arc of `angle` radians of a circle of radius 1.
double deviation(double angle) {
    const double s = std::sin(angle / 4), c = std::cos(angle / 4);
    return 2 * std::pow(s, 6) / (27 * c * c);
}

} // namespace

std::vector<Cubic> arcCurves(Point centre, double radius, double start, double sweep,
                             Point &first) {
    const double pi = std::numbers::pi;
    const double from = start * pi / 180, total = sweep * pi / 180;
    int n = std::max(1, static_cast<int>(std::ceil(std::fabs(total) / (pi / 2) - 1e-9)));
    while (radius * deviation(std::fabs(total) / n) > kBezierTolerance)
        ++n;
    const double step = total / n, k = 4.0 / 3 * std::tan(step / 4);
    // On the sheet, angle a is at (cx + r cos a, cy - r sin a).
    auto at = [&](double a) {
        return Point{centre.x + radius * std::cos(a), centre.y - radius * std::sin(a)};
    };
    auto tangent = [&](double a) { return Point{-std::sin(a), -std::cos(a)}; };
    first = at(from);
    std::vector<Cubic> curves;
    curves.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double a0 = from + i * step, a1 = from + (i + 1) * step;
        const Point p0 = at(a0), p1 = at(a1), t0 = tangent(a0), t1 = tangent(a1);
        curves.push_back({{p0.x + k * radius * t0.x, p0.y + k * radius * t0.y},
                          {p1.x - k * radius * t1.x, p1.y - k * radius * t1.y},
                          p1});
    }
    return curves;
}

} // namespace paper
