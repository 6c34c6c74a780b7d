/*
 * Records DrawGraph's lines and ellipses in a stroke list and turns them into paper shapes only in
 * finish. finish adds the list's visible strokes, picking the major pen for pens 2 or more units
 * wide, and maps units to millimetres by the placement.
 */
#include "tools/rulivane-render/sheet_dc.h"

namespace render {

SheetDc::SheetDc(int width, int height, int dotsPerInch, Placement placement, paper::Pen minor,
                 paper::Pen major)
    : width_(width), height_(height), dpi_(dotsPerInch), placement_(placement),
      minor_(std::move(minor)), major_(std::move(major)) {}

int SheetDc::deviceCaps(int index) const {
    return rasterCaps(index, width_, height_, dpi_);
}

void SheetDc::line(POINT from, POINT to) {
    // Null pens and zero-length lines are dropped as they are recorded, so finish need not check
    // for them.
    if (pen().isNull() || (from.x == to.x && from.y == to.y)) return;
    strokes_.record(pen(), brush(), false, from.x, from.y, to.x, to.y);
}

void SheetDc::drawEllipse(const RECT &box) {
    if (pen().isNull() || box.right <= box.left || box.bottom <= box.top) return;
    strokes_.record(pen(), brush(), true, box.left, box.top, box.right, box.bottom);
}

void SheetDc::finish(paper::Sheet &sheet) const {
    const Placement &p = placement_;
    auto at = [&](double x, double y) {
        return paper::Point{p.left + x * p.mmPerUnit, p.top + y * p.mmPerUnit};
    };
    for (const auto &s : strokes_.visible()) {
        const paper::Pen &pen = strokes_.style(s.pen).width >= 2 ? major_ : minor_;
        if (s.ellipse)
            sheet.add(paper::Circle{at((s.a + s.c) / 2.0, (s.b + s.d) / 2.0),
                                    (s.c - s.a) / 2.0 * p.mmPerUnit},
                      pen);
        else
            sheet.add(paper::Line{at(s.a, s.b), at(s.c, s.d)}, pen);
    }
}

} // namespace render
