// A document as a PDF file: one page a sheet, each drawn from its own
// content stream (pages that draw the same share one), text in Helvetica.
#pragma once

#include "paper/sheet.h"

#include <string>

namespace paper {

// How much each page's drawing is stretched about the page's centre, across
// and down: a printer that prints 100 mm as 99 mm across is given pages
// stretched by 100/99 across, so that its paper comes out true.
struct PageScale {
    double across = 1, down = 1;
};

std::string pdf(const Document &document, PageScale scale = {});

} // namespace paper
