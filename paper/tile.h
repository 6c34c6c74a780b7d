// A sheet larger than the printer's pages, split over several of them: each
// page shows a window of the sheet inside its printable area, neighbouring
// windows overlap, and the band around each window holds registration marks
// and the page's place, so that the pages can be trimmed and taped into
// the whole sheet at its true size.
#pragma once

#include "paper/layout.h"
#include "paper/sheet.h"

namespace paper {

// The pages a sheet is split over.
struct TilePage {
    double width = 0, height = 0;                    // mm
    double left = 0, top = 0, right = 0, bottom = 0; // the edges a printer cannot print on
    double overlap = 10;                             // mm that neighbouring windows share
};

// The band between a page's printable area and its window: the marks and
// the page's name are drawn in it.
constexpr double kTileBand = 8; // mm

// Registration marks: a circle with a cross through its centre, drawn in
// the bands where a neighbouring window begins or ends. Pages that share
// a mark show it at the same place of the sheet.
constexpr double kMarkRadius = 1.5, kMarkArm = 2.5; // mm

struct Tiling {
    long rows = 0, columns = 0;
    double window = 0, windowHeight = 0; // the window's width and height, mm
    double stepX = 0, stepY = 0;         // from one window to the next, mm
};

// How a sheet of width x height mm falls on the pages; throws Error when
// the window left inside a page's printable area cannot hold the overlap.
Tiling tiling(double width, double height, const TilePage &page);

// The pages, row by row, each a translation of its window of the sheet,
// the shapes cut at the window's edges (a dashed stroke keeps its dashes
// where the sheet has them), with the marks and "row R, column C" in its
// band.
Document tile(const Sheet &sheet, const TilePage &page);

// The parts of an arc inside `clip` (its edges included), each an arc of
// the same circle running the same way, in the order the arc runs.
std::vector<Geometry> clipArc(const Arc &arc, const Rect &clip);

} // namespace paper
