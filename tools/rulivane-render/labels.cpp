#include "tools/rulivane-render/labels.h"

#include "src/global.h"

#include <cmath>
#include <cstdio>

namespace {

// Where DrawGraph puts the lines of one axis that carry a number, as
// offsets from its first major line (truncated as it truncates them), and
// their numbers. `size` is the axis's length in units.
struct Mark {
    long offset;
    std::string text;
};

std::vector<Mark> linearMarks(long majors, long step) {
    std::vector<Mark> marks;
    for (long i = 0; i <= majors; ++i)
        marks.push_back({i * step, std::to_string(i)});
    return marks;
}

// The lines of each cycle whose value is a whole number, 1 to 9, and the
// last cycle's end as the next cycle's 1.
std::vector<Mark> cycleMarks(long cycles, WORD divisions, double big) {
    std::vector<Mark> marks;
    for (long c = 0; c < cycles; ++c)
        for (long j = 0; j + 1 < divisions; ++j) {
            const double value = 1.0 + 9.0 * j / (divisions - 1);
            if (std::fabs(value - std::round(value)) > 1e-9) continue;
            marks.push_back({static_cast<long>(c * big + big * std::log10(value)),
                             std::to_string(std::lround(value))});
        }
    marks.push_back({static_cast<long>(cycles * big), "1"});
    return marks;
}

// The marks of one lin-log axis of `size` units, and the margin DrawGraph
// leaves before it.
std::vector<Mark> axisMarks(int16_t linear, WORD majors, WORD minors, WORD cycles, WORD divisions,
                            int size, long &margin) {
    if (linear) {
        const DWORD n = static_cast<DWORD>(majors) * minors;
        if (n == 0) return {};
        const long little = static_cast<WORD>(size) / n;
        margin = static_cast<int16_t>((size - n * little) / 2.0);
        return linearMarks(majors, minors * little);
    }
    if (cycles == 0 || divisions < 2) return {};
    const double big = static_cast<WORD>(size) / cycles;
    margin = static_cast<int16_t>((size - cycles * big) / 2.0);
    return cycleMarks(cycles, divisions, big);
}

std::string degrees(double value) {
    char text[16];
    std::snprintf(text, sizeof text, "%.4g", value);
    return text;
}

} // namespace

std::vector<Label> labels(int width, int height, double gap) {
    std::vector<Label> out;
    if (LinLog) {
        long xMargin = 0, yMargin = 0;
        const auto across =
            axisMarks(Xlin, X_Major, X_Minor, X_Cycles, X_CycleDivisions, width, xMargin);
        const auto up =
            axisMarks(Ylin, Y_Major, Y_Minor, Y_Cycles, Y_CycleDivisions, height, yMargin);
        // Under the bottom ends of the vertical lines; left of the
        // horizontal lines' left ends.
        for (const Mark &m : across)
            out.push_back(
                {static_cast<double>(xMargin + m.offset), height - yMargin + 2 * gap, m.text, 0});
        for (const Mark &m : up)
            out.push_back(
                {xMargin - gap, static_cast<double>(height - yMargin - m.offset), m.text, 1});
        return out;
    }
    const long cx = width / 2, cy = height / 2, radius = std::min(cx, cy);
    const double twoPi = 6.283185307179586;
    long majors = 0;
    if (Rlin && R_Major && R_Minor)
        majors = R_Major;
    else if (!Rlin && R_Cycles && R_CycleDivisions >= 2)
        majors = R_Cycles;
    for (long i = 0; i < majors; ++i) {
        // The radial at i turns clockwise on the sheet; anticlockwise from
        // the right it is at 360 - i turns' degrees.
        const double theta = twoPi * i / majors, reach = radius + 2.5 * gap;
        out.push_back({cx + reach * std::cos(theta), cy + reach * std::sin(theta),
                       degrees(i ? 360.0 - 360.0 * i / majors : 0), 0});
    }
    std::vector<Mark> rings;
    if (Mlin && M_Major && M_Minor)
        for (long i = 0; i <= M_Major; ++i)
            rings.push_back(
                {static_cast<long>(static_cast<DWORD>(i) * radius / M_Major), std::to_string(i)});
    else if (!Mlin && M_Cycles && M_CycleDivisions >= 2)
        rings = cycleMarks(M_Cycles, M_CycleDivisions, static_cast<double>(radius / M_Cycles));
    for (const Mark &m : rings)
        out.push_back({static_cast<double>(cx + m.offset), cy - 1.5 * gap, m.text, 0});
    return out;
}
