/*
 * Turns a recorded stroke list into paper shapes: strokes of a null pen are dropped, a pen 2 or
 * more units wide picks the major pen and a narrower one the minor, and the placement scales and
 * offsets device units into millimetres.
 */
#include "tools/rulivane-render/recorded_sheet.h"

namespace render {

void addStrokes(paper::Sheet &sheet, const win16::gdi::StrokeList &strokes, const Placement &p,
                const paper::Pen &minor, const paper::Pen &major) {
    auto at = [&](double x, double y) {
        return paper::Point{p.left + x * p.mmPerUnit, p.top + y * p.mmPerUnit};
    };
    for (const auto &s : strokes.visible()) {
        const win16::gdi::GdiObject &style = strokes.style(s.pen);
        if (style.isNull()) continue;
        const paper::Pen &pen = style.width >= 2 ? major : minor;
        if (s.ellipse) {
            // An ellipse whose box has no width or height is skipped; the radius comes from the
            // box's width alone, so a box 10 units wide at 0.5 mm a unit gives a 2.5 mm circle.
            if (s.c <= s.a || s.d <= s.b) continue;
            sheet.add(paper::Circle{at((s.a + s.c) / 2.0, (s.b + s.d) / 2.0),
                                    (s.c - s.a) / 2.0 * p.mmPerUnit},
                      pen);
        } else if (s.a != s.c || s.b != s.d) {
            sheet.add(paper::Line{at(s.a, s.b), at(s.c, s.d)}, pen);
        }
    }
}

} // namespace render
