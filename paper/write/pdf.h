// A document as a PDF file: one page a sheet, each drawn from its own
// content stream (pages that draw the same share one), text in Helvetica.
#pragma once

#include "paper/sheet.h"

#include <string>

namespace paper {

std::string pdf(const Document &document);

} // namespace paper
