// Where a sheet's ink goes: its shapes with a line's width, a dot's
// diameter and a text's box as Helvetica sets it.
#pragma once

#include "paper/layout.h"
#include "paper/sheet.h"

namespace paper {

// The smallest rectangle that holds all the sheet's ink; for a sheet
// without shapes a rectangle whose left is beyond its right.
Rect inkBounds(const Sheet &sheet);

} // namespace paper
