// A sheet as a PNG image at `dpi` dots per inch, in a palette of white and
// the sheet's colours, as few bits a pixel as they need; ruled and then
// compressed in parts on every processor, holding the image once, one item
// a shape whatever its dashes. A dash or gap shorter than a pixel is
// refused.
#pragma once

#include "paper/sheet.h"

#include <string>

namespace paper {

// Most pixels a PNG image may have, and most on a side.
constexpr double kMostPngPixels = 1e9;
constexpr double kMostPngSide = 65535;

std::string png(const Sheet &sheet, double dpi);

} // namespace paper
