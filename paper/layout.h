// Where a paper goes on its sheet: the area inside the margins, whole
// cells centred in it, and lines cut to it.
#pragma once

#include "paper/options.h"
#include "paper/sheet.h"

#include <optional>

namespace paper {

struct Rect {
    double left = 0, top = 0, right = 0, bottom = 0;
    double width() const { return right - left; }
    double height() const { return bottom - top; }
};

// The area inside the --margin of a sheet of width x height mm; refuses a
// margin that leaves no room.
Rect marginArea(const Values &values, double width, double height);

// How many cells of `cell` mm fit in `room` mm, with `extra` mm beside
// them (whole cells only); refuses fewer than `least` with a message that
// names --pitch and the room.
long wholeCells(double room, double cell, double extra, long least, const Values &values,
                const Rect &area);

// A paper worked out one way round and drawn either that way or with x
// and y exchanged (a mirror in the diagonal, which keeps lengths and
// angles between lines).
struct Exchange {
    bool exchanged = false;
    Point operator()(Point p) const { return exchanged ? Point{p.y, p.x} : p; }
    Rect operator()(const Rect &r) const {
        return exchanged ? Rect{r.top, r.left, r.bottom, r.right} : r;
    }
};

// A rectangle of w x h centred in `area`.
Rect centred(const Rect &area, double w, double h);

// The part of a line inside `clip` (its edges included), or nothing.
std::optional<Line> clipLine(Line line, const Rect &clip);

} // namespace paper
