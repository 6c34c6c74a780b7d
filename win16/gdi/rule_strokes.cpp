#include "win16/gdi/rule_strokes.h"

#include "win16/gdi/painter_dc.h"
#include "win16/gdi/stroke_union.h"

#include <algorithm>

namespace win16::gdi {
namespace {

// Fewer strokes of one colour than this are ruled one by one.
constexpr std::size_t kStrokesForUnion = 256;

} // namespace

void ruleStrokes(const StrokeList &strokes, PainterDc &dc, int top, int bottom) {
    const std::vector<StrokeList::Stroke> &all = strokes.strokes();
    auto reaches = [&](const StrokeList::Stroke &s) {
        // A pen reaches its width beyond the stroke's own rows at most.
        const int reach = std::max(strokes.style(s.pen).width, 1);
        return std::max(s.b, s.d) + reach >= top && std::min(s.b, s.d) - reach <= bottom;
    };
    // Whether the stroke adds its pen's pixels and nothing else.
    auto outlineOnly = [&](const StrokeList::Stroke &s) {
        return !s.ellipse || strokes.style(s.brush).isNull();
    };
    for (std::size_t i = 0; i < all.size();) {
        const StrokeList::Stroke &s = all[i];
        const GdiObject &pen = strokes.style(s.pen);
        // The run of strokes from here that add pixels of this colour only.
        std::size_t end = i;
        if (outlineOnly(s) && !pen.isNull())
            while (end < all.size() && outlineOnly(all[end]) &&
                   (strokes.style(all[end].pen).isNull() ||
                    strokes.style(all[end].pen).color == pen.color))
                ++end;
        if (end - i < kStrokesForUnion) {
            for (end = std::max(end, i + 1); i < end; ++i)
                if (reaches(all[i])) strokes.draw(dc, all[i]);
            continue;
        }
        StrokeUnion ruled;
        for (; i < end; ++i) {
            const StrokeList::Stroke &t = all[i];
            const GdiObject &style = strokes.style(t.pen);
            if (style.isNull() || !reaches(t)) continue;
            if (t.ellipse)
                ruled.ellipse(RECT{t.a, t.b, t.c, t.d}, style.width);
            else
                ruled.line(POINT{t.a, t.b}, POINT{t.c, t.d}, style.width);
        }
        dc.rule(ruled, pen.color);
    }
}

} // namespace win16::gdi
