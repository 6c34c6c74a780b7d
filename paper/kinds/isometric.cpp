// Isometric paper: triangles whose side is the pitch, ruled as three
// families of parallel lines 60 degrees apart, one family vertical (or
// horizontal), the lines of a family pitch x sin 60 apart.
#include "paper/kind.h"
#include "paper/layout.h"

#include <cmath>

namespace paper {

namespace {

Sheet build(const Values &values, double width, double height) {
    Sheet sheet{width, height, {}, {}};
    const Rect area = marginArea(values, width, height);
    // Worked out with the straight family vertical; a horizontal one is the
    // same lattice with x and y exchanged.
    const Exchange swap{values.text("orientation") == "horizontal"};
    const Rect room = swap(area);

    const double p = values.length("pitch"), column = p * std::sqrt(3.0) / 2;
    const long columns = wholeCells(room.width(), column, 0, 1, values, area);
    const long rows = wholeCells(room.height(), p, 0, 1, values, area);
    const Rect grid = centred(room, columns * column, rows * p);
    const long every = values.given("major-every") ? values.count("major-every") : 0;
    const Pen minor = minorPen(values), major = majorPen(values);
    std::vector<std::pair<Line, bool>> lines; // and whether major
    auto isMajor = [&](long k) { return every > 0 && ((k % every) + every) % every == 0; };

    for (long i = 0; i <= columns; ++i) {
        const double x = grid.left + i * column;
        lines.push_back({{{x, grid.top}, {x, grid.bottom}}, isMajor(i)});
    }
    // The slanted families: y = grid.top + k p +- (x - grid.left) tan 30,
    // every line through the lattice's points that reaches the grid.
    const double rise = grid.width() / std::sqrt(3.0);
    for (int slope : {1, -1}) {
        const long first = slope > 0 ? static_cast<long>(std::ceil(-rise / p - 1e-9)) : 0;
        const long last =
            static_cast<long>(std::floor((grid.height() + (slope < 0) * rise) / p + 1e-9));
        for (long k = first; k <= last; ++k) {
            const double y = grid.top + k * p;
            const auto cut = clipLine({{grid.left, y}, {grid.right, y + slope * rise}}, grid);
            if (!cut || std::hypot(cut->b.x - cut->a.x, cut->b.y - cut->a.y) < 1e-9) continue;
            lines.push_back({*cut, isMajor(k)});
        }
    }
    // The minor lines first, the major ones over them.
    for (bool wantMajor : {false, true})
        for (const auto &[line, majorLine] : lines)
            if (majorLine == wantMajor)
                sheet.add(Line{swap(line.a), swap(line.b)}, majorLine ? major : minor);
    return sheet;
}

} // namespace

Kind isometricKind() {
    return {"isometric",
            "triangles of side the pitch: three line families 60 degrees apart",
            "--pitch 5mm --major-every 5",
            {pitchOption("5mm", "the side of a triangle"), marginOption(), lineWidthOption(),
             colorOption(), majorColorOption(), dashOption(),
             majorEveryOption("every Nth line of each family is a major line"),
             choiceOption("orientation", {"vertical", "horizontal"},
                          "which way the straight family runs", "vertical")},
            build,
            "Isometric"};
}

} // namespace paper
