#include "win16/gdi/stroke_list.h"

#include "win16/gdi/visible_strokes.h"

#include <algorithm>

namespace win16::gdi {

uint16_t StrokeList::findStyle(const GdiObject &object) {
    auto it = std::find_if(styles_.begin(), styles_.end(),
                           [&](const GdiObject &o) { return sameStyle(o, object); });
    if (it != styles_.end()) return static_cast<uint16_t>(it - styles_.begin());
    styles_.push_back(object);
    return static_cast<uint16_t>(styles_.size() - 1);
}

void StrokeList::record(const GdiObject &pen, const GdiObject &brush, bool ellipse, int a, int b,
                        int c, int d) {
    // As a rule the pen and brush of the stroke before, or the pen before
    // that: papers draw in two pens by turns.
    if (lastPen_ >= styles_.size() || !sameStyle(styles_[lastPen_], pen)) {
        const uint16_t p = styleIndex(pen, otherPen_);
        otherPen_ = lastPen_, lastPen_ = p;
    }
    lastBrush_ = styleIndex(brush, lastBrush_);
    strokes_.push_back(Stroke{ellipse, lastPen_, lastBrush_, static_cast<int16_t>(a),
                              static_cast<int16_t>(b), static_cast<int16_t>(c),
                              static_cast<int16_t>(d)});
}

bool StrokeList::repeats(const GdiObject &pen, const GdiObject &brush, bool ellipse, int a, int b,
                         int c, int d) const {
    auto same = [&](const Stroke &s) {
        return s.ellipse == ellipse && s.a == a && s.b == b && s.c == c && s.d == d &&
               sameStyle(styles_[s.pen], pen) && sameStyle(styles_[s.brush], brush);
    };
    const std::size_t n = strokes_.size();
    if (n == 0) return false;
    if (same(strokes_[n - 1])) return true;
    // Papers draw each line in both pens by turns, so it comes back after
    // one other; unfilled, in one colour, the order of the two is not seen.
    auto unfilled = [&](const Stroke &s) { return !s.ellipse || styles_[s.brush].isNull(); };
    const Stroke &between = strokes_[n - 1];
    return n >= 2 && (!ellipse || brush.isNull()) && unfilled(between) &&
           styles_[between.pen].color == pen.color && same(strokes_[n - 2]);
}

void StrokeList::draw(DeviceContext &dc, const Stroke &s) const {
    dc.select(0, styles_[s.pen]);
    dc.select(0, styles_[s.brush]);
    if (s.ellipse) {
        dc.ellipse(s.a, s.b, s.c, s.d);
    } else {
        dc.moveTo(s.a, s.b);
        dc.lineTo(s.c, s.d);
    }
}

std::vector<StrokeList::Stroke> StrokeList::visible() const {
    const bool filled = std::any_of(strokes_.begin(), strokes_.end(), [&](const Stroke &s) {
        return s.ellipse && !styles_[s.brush].isNull();
    });
    if (filled || strokes_.empty()) return strokes_;
    return visibleStrokes(
        strokes_,
        [&](const Stroke &s) {
            const GdiObject &pen = styles_[s.pen];
            return std::tuple(strokePlace(s.ellipse, s.a, s.b, s.c, s.d), pen.style, pen.color);
        },
        [&](const Stroke &s) { return styles_[s.pen].width; });
}

} // namespace win16::gdi
