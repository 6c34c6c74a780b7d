// Strokes ruled straight into an image's bits with the raster context's
// pixel rules, the rows split into parts ruled side by side on as many
// threads. Each stroke is cut to a part's rows, so every stroke comes out
// as ruled on the whole image; no two parts write the same byte.
#pragma once

#define WIN16_GATE gdi
#include "win16/module_gate.h"

#include "win16/gdi/image_bits.h"
#include "win16/gdi/stroke_list.h"

namespace win16::gdi {

// Rules the strokes into the bits, within their clip, in `parts` parts; 0
// for one on each processor, or one in all when there are too few strokes
// for threads to pay.
void ruleInParts(const StrokeList &strokes, const ImageBits &bits, int dotsPerInch, int parts = 0);

} // namespace win16::gdi
