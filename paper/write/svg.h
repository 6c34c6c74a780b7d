// A sheet as an SVG image in millimetres: the view box is the sheet in mm
// and the image says its size in mm.
#pragma once

#include "paper/sheet.h"

#include <string>

namespace paper {

std::string svg(const Sheet &sheet);

} // namespace paper
