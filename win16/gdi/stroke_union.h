// Strokes of one colour with nothing filled, ruled as the union of their
// pixels: what the raster context (painter_dc.h) rules for them one by one,
// in any order, at the cost of their rows rather than their pixels where
// many of them meet. Lines are ruled along rows (line_union.h): those
// steeper than 45 degrees in the picture itself, the others in the picture
// turned over its diagonal, which is then turned back; a wide pen's squares
// widen the runs of its lines' pixels. Outlines about one middle are ruled
// together (outline_union.h).
#pragma once

#define WIN16_GATE gdi
#include "win16/module_gate.h"

#include "win16/gdi/image_bits.h"
#include "win16/windows.h"

#include <QRect>

#include <compare>
#include <cstdint>
#include <vector>

namespace win16::gdi {

// The pixels a pen `width` pixels wide covers for a line along an axis from
// `from` up to but not including `to`: the line's pixels, each widened to a
// square from width / 2 up and left of it.
QRect axisLineBox(POINT from, POINT to, int width);

// The k-th outline a pen draws for the ellipse in box: the 1-pixel outline
// of the box from left to right - 1 when k is 0; a wider pen adds rings
// just inside it, each the outline of a box one smaller on each side.
inline QRect outlineRing(const RECT &box, int k) {
    return QRect(box.left + k, box.top + k, box.right - box.left - 1 - 2 * k,
                 box.bottom - box.top - 1 - 2 * k);
}

class StrokeUnion {
  public:
    // A line from `from` up to but not including `to`, with a pen `width`
    // pixels wide.
    void line(POINT from, POINT to, int width);
    // The outline of the ellipse in box, with a pen `width` pixels wide.
    void ellipse(const RECT &box, int width);
    bool empty() const { return lines_.empty() && ellipses_.empty(); }

    // Rules the strokes into bits, within their clip, in a pixel value of
    // theirs.
    void rule(const ImageBits &bits, uint32_t value) const;

  private:
    // A stroke: its four coordinates, 16 bits each, and its pen's width.
    struct Stroke {
        uint64_t place;
        int width;
        auto operator<=>(const Stroke &) const = default;
    };
    std::vector<Stroke> lines_, ellipses_;
};

} // namespace win16::gdi
