// Strokes ruled in order into a raster context on an image's bits: each
// run of strokes of one colour with nothing filled among them, when it is
// long enough to pay, as the union of their pixels (stroke_union.h), which
// is the picture that ruling them one after another gives; the others one
// by one.
#pragma once

#define WIN16_GATE gdi
#include "win16/module_gate.h"

#include "win16/gdi/stroke_list.h"

#include <climits>

namespace win16::gdi {

class PainterDc;

// Rules the strokes that can reach rows top .. bottom into dc, a context on
// an image's bits without a painter.
void ruleStrokes(const StrokeList &strokes, PainterDc &dc, int top = INT_MIN, int bottom = INT_MAX);

} // namespace win16::gdi
