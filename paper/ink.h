// Where a sheet's ink goes: its shapes with a line's width, a dot's
// diameter and a text's box as Helvetica sets it.
#pragma once

#include "paper/layout.h"
#include "paper/sheet.h"

#include <functional>

namespace paper {

// The smallest rectangle that holds all the sheet's ink; for a sheet
// without shapes a rectangle whose left is beyond its right.
Rect inkBounds(const Sheet &sheet);

// The edges of a page that nothing may be drawn on, in mm: where a printer
// cannot print.
struct Edges {
    double left = 0, top = 0, right = 0, bottom = 0;
};

// The edges as they fall on a drawing of a width x height mm page that is
// stretched by (across, down) about the page's centre when printed: an
// edge e of the page is reached from h - (h - e) / s of the drawing's, h
// half the page.
Edges stretchedEdges(const Edges &edges, double width, double height, double across, double down);

// The paper `make` makes for a margin (mm): for the margin asked, or a
// wider one where the page's edges are wider, and further where the ink (a
// line's width, a dot, a text) still reaches over them; `margin` gets the
// one taken (in hundredths of a mm).
Sheet fittedToEdges(double asked, const Edges &edges,
                    const std::function<Sheet(double margin)> &make, double &margin);

} // namespace paper
