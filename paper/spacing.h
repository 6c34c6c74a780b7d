// How close a sheet's lines lie, so that a line is never wider than the
// spacing of the lines it rules beside (it would cover its neighbours and
// ink the paper whole): every kind with --line-width is held to it, those
// with a pitch and those without alike.
#pragma once

#include "paper/kind.h"
#include "paper/sheet.h"

#include <optional>

namespace paper {

// The least distance between neighbouring lines of the sheet: parallel
// lines side by side, and circles and arcs one inside another (their mean
// distance: concentric circles' difference of radii). Nothing when no two
// lines lie so.
std::optional<double> narrowestSpacing(const Sheet &sheet);

// Throws Error when a line of the sheet is wider than the sheet, or when
// two neighbouring lines crowd each other: half of each one's width more
// than the room between them (lines of one width: wider than their
// spacing).
void checkLineWidths(const Sheet &sheet);

// The kind with its sheets held to checkLineWidths, when it takes
// --line-width.
Kind withLineWidthsChecked(Kind kind);

} // namespace paper
