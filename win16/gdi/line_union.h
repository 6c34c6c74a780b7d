// The pixels of many lines that each set one pixel a row, ruled row by row
// as their union instead of line by line. In a row, take the lines in order
// of slope: where each is at most a pixel beyond the one before it, and on
// the same side as the ones before, the stretch covers every pixel from its
// first line's to its last's, and is one run. The difference of two lines
// is exact and linear in the row, so the rows where a pair keeps that
// relation are worked out once, and each row costs its stretches, not its
// lines. The lines through one point (the radials of a circle) make few
// stretches a row; lines that do not meet cost about as much as ruled one
// by one.
#pragma once

#define WIN16_GATE gdi
#include "win16/module_gate.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace win16::gdi {

// A line that sets pixel floor((alpha + beta y) / q) of each row y from
// first to last, q > 0.
struct RowLine {
    int64_t alpha, beta, q;
    int first, last;
};

// Its pixel in row y.

inline int rowLinePixel(const RowLine &l, int y) {
    const int64_t v = l.alpha + l.beta * y;
    return static_cast<int>(v >= 0 ? v / l.q : -((-v + l.q - 1) / l.q));
}

// Gives the lines' pixels in rows top .. bottom as runs run(y, x0, x1),
// x0 <= x1, row after row, that may touch or overlap each other. Each pixel
// of a run is a line's pixel or has one less than `spread` pixels before
// it (with spread 1, the runs are the union of the lines' pixels).
void lineUnion(std::vector<RowLine> lines, int top, int bottom, int spread,
               const std::function<void(int y, int x0, int x1)> &run);

} // namespace win16::gdi
