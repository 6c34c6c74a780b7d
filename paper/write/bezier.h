// Circular arcs as cubic Bezier curves, split finely enough that the curve
// stays within kBezierTolerance mm of the true circle.
#pragma once

#include "paper/sheet.h"

#include <vector>

namespace paper {

constexpr double kBezierTolerance = 0.0005; // mm

struct Cubic {
    Point c1, c2, end;
};

// The arc of `radius` about `centre` from `start` through `sweep` degrees
// (counter-clockwise as seen on a sheet whose y runs down): its first
// point, then the curves that follow it.
std::vector<Cubic> arcCurves(Point centre, double radius, double start, double sweep, Point &first);

} // namespace paper
