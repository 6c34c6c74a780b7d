// Hex paper: hexagons whose edge is the pitch, flat side up or a corner
// up, as many whole hexagons as fit, each edge ruled once.
#include "paper/kind.h"
#include "paper/layout.h"

#include <cmath>
#include <set>
#include <utility>

namespace paper {

namespace {

Sheet build(const Values &values, double width, double height) {
    Sheet sheet{width, height, {}, {}};
    const Rect area = marginArea(values, width, height);
    // Worked out flat side up; a corner up is the same with x and y
    // exchanged.
    const Exchange swap{values.text("orientation") == "pointy"};
    const Rect room = swap(area);

    // Columns of hexagons 1.5 edges apart, every other one half a hexagon
    // lower; a hexagon is 2 edges wide and sqrt 3 edges high.
    const double p = values.length("pitch"), tall = p * std::sqrt(3.0);
    const long columns = wholeCells(room.width(), 1.5 * p, p / 2, 1, values, area);
    const double shift = columns > 1 ? tall / 2 : 0;
    const long rows = wholeCells(room.height(), tall, shift, 1, values, area);
    const Rect grid = centred(room, 1.5 * p * columns + p / 2, rows * tall + shift);

    const Pen pen = minorPen(values);
    // Each edge once: by its ends, rounded to a micrometre's thousandth.
    std::set<std::pair<std::pair<long long, long long>, std::pair<long long, long long>>> seen;
    auto key = [](Point q) {
        return std::pair<long long, long long>(std::llround(q.x * 1e6), std::llround(q.y * 1e6));
    };
    for (long c = 0; c < columns; ++c)
        for (long r = 0; r < rows; ++r) {
            const Point centre{grid.left + p + 1.5 * p * c,
                               grid.top + tall / 2 + r * tall + (c % 2 ? tall / 2 : 0)};
            Point corner[6];
            for (int k = 0; k < 6; ++k) {
                // 0, 60, ..., 300 degrees; exact values for the halves and
                // the heights, so that neighbours share their corners.
                static const double cosines[6] = {1, 0.5, -0.5, -1, -0.5, 0.5};
                static const int sines[6] = {0, 1, 1, 0, -1, -1};
                corner[k] = {centre.x + p * cosines[k], centre.y + sines[k] * tall / 2};
            }
            for (int k = 0; k < 6; ++k) {
                Point a = corner[k], b = corner[(k + 1) % 6];
                auto ka = key(a), kb = key(b);
                if (kb < ka) std::swap(ka, kb);
                if (!seen.emplace(ka, kb).second) continue;
                sheet.add(Line{swap(a), swap(b)}, pen);
            }
        }
    return sheet;
}

} // namespace

Kind hexKind() {
    return {"hex",
            "hexagons whose edge is the pitch, flat side or corner up",
            "--pitch 5mm --orientation pointy",
            {pitchOption("5mm", "the edge of a hexagon"), marginOption(), lineWidthOption(false),
             colorOption(), dashOption(),
             choiceOption("orientation", {"flat", "pointy"},
                          "a flat side up (flat) or a corner up (pointy)", "flat")},
            build,
            "Hex"};
}

} // namespace paper
