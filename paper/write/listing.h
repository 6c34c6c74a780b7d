// The geometry listing: plain text, one shape a line, in mm from the
// sheet's top left corner, x to the right and y downward. Every page
// starts with its size:
//   page W H
//   line X1 Y1 X2 Y2 WIDTH LEVEL
//   circle CX CY R WIDTH LEVEL
//   arc CX CY R START SWEEP WIDTH LEVEL   (degrees, counter-clockwise on the sheet)
//   dot CX CY DIAMETER LEVEL
//   text X Y SIZE TEXT                    (X Y the centre of the text)
// A dashed line, circle or arc ends in "dash ON OFF ..." (mm).
#pragma once

#include "paper/sheet.h"

#include <string>

namespace paper {

std::string listing(const Document &document);

} // namespace paper
