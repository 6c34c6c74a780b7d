// Shapes that repeat, found for the PDF and SVG writers so that a dense
// lattice is written once and placed many times: a run of shapes that
// recurs, each copy a fixed step further on, becomes one body placed that
// many times, and runs of such runs in turn (a dot, a row of dots, the
// rows of a page). Found by the shapes alone, whatever kind made them:
// each shape of a copy has the pen, the size and the place of the body's
// one, moved by the step. The order of drawing is kept.
#pragma once

#include "paper/sheet.h"

#include <cstddef>
#include <vector>

namespace paper {

struct Run {
    // A shape (its index in the sheet's shapes) while `body` is empty;
    // else the body drawn `count` times, the first where its shapes lie
    // and each copy `step` further on than the one before.
    std::size_t shape = 0;
    std::vector<Run> body;
    std::size_t count = 1;
    Point step;

    bool repeated() const { return !body.empty(); }
};

// The sheet's shapes as runs, in drawing order.
std::vector<Run> repeats(const Sheet &sheet);

// The box [left, top, right, bottom] in mm that a run's shapes reach, their
// strokes' widths included.
struct Box {
    double left = 1e300, top = 1e300, right = -1e300, bottom = -1e300;
};
Box reach(const Sheet &sheet, const Run &run);

} // namespace paper
