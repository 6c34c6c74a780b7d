// Where whoever runs the program in-process can watch GDI: calls it makes
// at these moments, which do nothing in the shipped program (weak
// definitions, watch_points.cpp). The test-support library defines them
// again to run the hooks a test sets.
#pragma once

#define WIN16_GATE gdi
#include "win16/module_gate.h"

#include <cstddef>

namespace win16::gdi {

// A printer context has drawn `drawn` of the page's `total` strokes, and is
// about to ask the program whether to go on (after each chunk and at the
// end of the page).
void printerChunkDrawn(std::size_t drawn, std::size_t total);

} // namespace win16::gdi
