#include "win16/gdi/rule_strokes.h"

#include "win16/gdi/painter_dc.h"
#include "win16/gdi/stroke_union.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace win16::gdi {
namespace {

// Fewer lines of one colour than this are ruled one by one.
constexpr std::size_t kLinesForUnion = 256;
// Outlines of one colour are ruled as a union where they are at least this
// many pixels around (their widths and heights) for each word of the bits
// of a quarter of the largest, which the union sets and mirrors: fewer and
// each outline's own runs cost less.
constexpr int64_t kAroundPerQuarterWord = 4;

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
        if (end == i) {
            if (reaches(s)) strokes.draw(dc, s);
            ++i;
            continue;
        }
        // The run adds pixels of one colour, so its order does not show:
        // each kind is ruled the cheaper way for as many as it has.
        std::size_t outlines = 0;
        int64_t around = 0, most = 0;
        for (std::size_t k = i; k < end; ++k)
            if (all[k].ellipse) {
                const int64_t w = std::abs(all[k].c - all[k].a), h = std::abs(all[k].d - all[k].b);
                ++outlines, around += w + h, most = std::max(most, w * h);
            }
        const bool unitedOutlines = outlines > 1 && around >= kAroundPerQuarterWord * (most / 256);
        const bool unitedLines = end - i - outlines >= kLinesForUnion;
        StrokeUnion ruled;
        for (; i < end; ++i) {
            const StrokeList::Stroke &t = all[i];
            const GdiObject &style = strokes.style(t.pen);
            if (style.isNull() || !reaches(t)) continue;
            if (t.ellipse ? !unitedOutlines : !unitedLines)
                strokes.draw(dc, t);
            else if (t.ellipse)
                ruled.ellipse(RECT{t.a, t.b, t.c, t.d}, style.width);
            else
                ruled.line(POINT{t.a, t.b}, POINT{t.c, t.d}, style.width);
        }
        if (!ruled.empty()) dc.rule(ruled, pen.color);
    }
}

} // namespace win16::gdi
