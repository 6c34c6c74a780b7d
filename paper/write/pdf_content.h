// A page's content stream: the sheet's shapes as PDF drawing operators, in
// millimetres with y running down (the stream sets that scale first).
#pragma once

#include "paper/sheet.h"

#include <string>

namespace paper {

// usesFont is set when the page shows text (font /F1, Helvetica). The
// drawing is stretched by across and down about the page's centre.
std::string pdfContent(const Sheet &sheet, bool &usesFont, double across = 1, double down = 1);

} // namespace paper
