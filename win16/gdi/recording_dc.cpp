/*
 * Records each line and ellipse, with the current pen and brush, into a stroke list, and answers
 * raster capabilities for its own size.
 */
#include "win16/gdi/recording_dc.h"

namespace win16::gdi {

RecordingDc::RecordingDc(int width, int height, int dotsPerInch)
    : width_(width), height_(height), dpi_(dotsPerInch) {}

int RecordingDc::deviceCaps(int index) const {
    return rasterCaps(index, width_, height_, dpi_);
}

void RecordingDc::line(POINT from, POINT to) {
    // false marks a line from (a, b) to (c, d).
    strokes_.record(pen(), brush(), false, from.x, from.y, to.x, to.y);
}

void RecordingDc::drawEllipse(const RECT &box) {
    strokes_.record(pen(), brush(), true, box.left, box.top, box.right, box.bottom);
}

} // namespace win16::gdi
