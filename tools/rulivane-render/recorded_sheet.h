// What DrawGraph drew on a recording context, as shapes of the paper
// engine: device units become millimetres by a placement, the program's
// 1-unit pen draws minor lines and its 2-unit pen major ones.
#pragma once

#include "paper/sheet.h"
#include "win16/gdi/stroke_list.h"

namespace render {

struct Placement {
    double mmPerUnit = 1;     // the size of a device unit
    double left = 0, top = 0; // where unit (0, 0) lies on the sheet, in mm
};

// Adds the strokes that can be seen (each place once, at its widest pen;
// none of a null pen, no line of no length) to the sheet.
void addStrokes(paper::Sheet &sheet, const win16::gdi::StrokeList &strokes,
                const Placement &placement, const paper::Pen &minor, const paper::Pen &major);

} // namespace render
