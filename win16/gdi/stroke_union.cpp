#include "win16/gdi/stroke_union.h"

#include "win16/gdi/bit_rows.h"
#include "win16/gdi/line_union.h"
#include "win16/gdi/outline_union.h"
#include "win16/gdi/raster_shapes.h"

#include <QSize>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <tuple>

namespace win16::gdi {
namespace {

struct Line {
    POINT from, to;
    int width;
};
struct Ellipse {
    RECT box;
    int width;
};

// The lines of one pen: those walked along rows, and those walked along
// columns as lines along the rows of the picture turned over its diagonal.
struct Lines {
    std::vector<RowLine> rows, columns;
};

// Bresenham's line from (fa, fb) towards (ta, tb), the end excluded, walked
// along a (its longer axis): pixel k = 0 .. |ta - fa| - 1 is at a = fa + k
// sa and b = fb + sb floor((2 k minor + major) / (2 major)).
RowLine bresenham(int fa, int fb, int ta, int tb) {
    const int64_t major = std::abs(ta - fa), minor = std::abs(tb - fb);
    const int64_t sa = fa < ta ? 1 : -1, sb = fb < tb ? 1 : -1;
    // With k = sa (a - fa) and, going back, -floor(n / q) = floor((q - 1 - n) / q).
    const int64_t alpha = sb > 0 ? 2 * major * fb - 2 * sa * fa * minor + major
                                 : 2 * major * fb + 2 * sa * fa * minor + major - 1;
    const int last = static_cast<int>(fa + sa * (major - 1));
    return RowLine{alpha, 2 * sa * sb * minor, 2 * major, std::min(fa, last), std::max(fa, last)};
}

// Joins the runs of a row, given row after row, where they are less than
// `spread` pixels apart, and gives each joined run to out(y, x0, x1) once it
// is whole.
template <class Out> class Joined {
  public:
    Joined(int spread, Out out) : spread_(spread), out_(out) {}
    void operator()(int y, int x0, int x1) {
        if (held_ && y == y_ && x0 <= x1_ + spread_ && x1 >= x0_ - spread_) {
            x0_ = std::min(x0_, x0), x1_ = std::max(x1_, x1);
            return;
        }
        finish();
        held_ = true, y_ = y, x0_ = x0, x1_ = x1;
    }
    void finish() {
        if (held_) out_(y_, x0_, x1_);
        held_ = false;
    }

  private:
    int spread_;
    Out out_;
    bool held_ = false;
    int y_ = 0, x0_ = 0, x1_ = 0;
};

// Four 16-bit coordinates in one number, and back.
uint64_t pack(int a, int b, int c, int d) {
    return static_cast<uint64_t>(static_cast<uint16_t>(a)) << 48 |
           static_cast<uint64_t>(static_cast<uint16_t>(b)) << 32 |
           static_cast<uint64_t>(static_cast<uint16_t>(c)) << 16 | static_cast<uint16_t>(d);
}
int16_t unpack(uint64_t place, int k) {
    return static_cast<int16_t>(place >> (48 - 16 * k));
}

// The strokes without those repeated.
template <class Stroke> std::vector<Stroke> distinct(std::vector<Stroke> strokes) {
    std::sort(strokes.begin(), strokes.end());
    strokes.erase(std::unique(strokes.begin(), strokes.end()), strokes.end());
    return strokes;
}

} // namespace

QRect axisLineBox(POINT from, POINT to, int width) {
    // The run from `from` to the pixel before `to`, each pixel widened by
    // the pen to a square from width / 2 up and left of it.
    const int x1 = to.x + (from.x < to.x ? -1 : from.x > to.x ? 1 : 0);
    const int y1 = to.y + (from.y < to.y ? -1 : from.y > to.y ? 1 : 0);
    const int reach = width / 2;
    return QRect(QPoint(std::min<int>(from.x, x1), std::min<int>(from.y, y1)),
                 QPoint(std::max<int>(from.x, x1), std::max<int>(from.y, y1)))
        .adjusted(-reach, -reach, width - 1 - reach, width - 1 - reach);
}

void StrokeUnion::line(POINT from, POINT to, int width) {
    if (from.x == to.x && from.y == to.y) return;
    const Stroke s{pack(from.x, from.y, to.x, to.y), std::max(width, 1)};
    // Papers draw a line again straight after itself: kept once here, the
    // fewer are left to sort.
    if (lines_.empty() || lines_.back() != s) lines_.push_back(s);
}

void StrokeUnion::ellipse(const RECT &box, int width) {
    if (box.right <= box.left || box.bottom <= box.top) return;
    const uint64_t place = pack(box.left, box.top, box.right, box.bottom);
    // The same outline again: its rings are the same whatever the pen, so
    // the wider pen's hold the narrower's.
    if (!ellipses_.empty() && ellipses_.back().place == place)
        ellipses_.back().width = std::max(ellipses_.back().width, width);
    else
        ellipses_.push_back(Stroke{place, width});
}

void StrokeUnion::rule(const ImageBits &bits, uint32_t value) const {
    const QRect clip = bits.clip();
    if (clip.isEmpty() || empty()) return;
    // The strokes' pixels as boxes, lines by pen width (1: Qt's one-pixel
    // lines; wider: Bresenham's, each pixel a square) and outlines by the
    // way they mirror.
    std::vector<QRect> boxes;
    std::map<int, Lines> lines;
    std::map<std::tuple<int, int, int, int>, std::vector<QSize>> outlines;
    for (const Stroke &s : distinct(lines_)) {
        const Line l{{unpack(s.place, 0), unpack(s.place, 1)},
                     {unpack(s.place, 2), unpack(s.place, 3)},
                     s.width};
        if (l.from.x == l.to.x || l.from.y == l.to.y) {
            boxes.push_back(axisLineBox(l.from, l.to, l.width));
        } else if (l.width == 1) {
            const QPoint from(l.from.x, l.from.y);
            const QPoint last = raster::firstStep(QPoint(l.to.x, l.to.y), from);
            if (last == from) {
                boxes.emplace_back(from, from);
            } else if (const auto walk = raster::cosmeticWalk(from.x(), from.y(), last.x(),
                                                              last.y(), bits.rect())) {
                const RowLine row{walk->start - walk->first * walk->step, walk->step, 65536,
                                  static_cast<int>(walk->first), static_cast<int>(walk->end - 1)};
                (walk->steep ? lines[1].rows : lines[1].columns).push_back(row);
            }
        } else if (std::abs(l.to.y - l.from.y) > std::abs(l.to.x - l.from.x)) {
            lines[l.width].rows.push_back(bresenham(l.from.y, l.from.x, l.to.y, l.to.x));
        } else {
            lines[l.width].columns.push_back(bresenham(l.from.x, l.from.y, l.to.x, l.to.y));
        }
    }
    for (const Stroke &s : distinct(ellipses_)) {
        const Ellipse e{
            {unpack(s.place, 0), unpack(s.place, 1), unpack(s.place, 2), unpack(s.place, 3)},
            s.width};
        const int width = e.box.right - e.box.left, height = e.box.bottom - e.box.top;
        if (width <= 2 || height <= 2) {
            boxes.emplace_back(e.box.left, e.box.top, width, height);
            continue;
        }
        for (int k = 0; k < std::min({e.width, width / 2, height / 2}); ++k) {
            const QRect ring = outlineRing(e.box, k);
            outlines[{ring.x() + (ring.width() + 1) / 2, ring.y() + (ring.height() + 1) / 2,
                      ring.width() & 1, ring.height() & 1}]
                .push_back(ring.size());
        }
    }

    // What the lines walked along columns can reach, widened by their pens.
    QRect across;
    for (const auto &[width, set] : lines)
        for (const RowLine &l : set.columns) {
            const int a = rowLinePixel(l, l.first), b = rowLinePixel(l, l.last);
            across |= QRect(QPoint(l.first, std::min(a, b)), QPoint(l.last, std::max(a, b)))
                          .adjusted(-width / 2, -width / 2, (width - 1) / 2, (width - 1) / 2);
        }
    across &= clip;

    bits.write(value, [&](const auto &put) {
        auto span = [&](int x, int y, int length) { raster::clippedSpan(x, y, length, clip, put); };
        for (const QRect &b : boxes)
            fillWithin(clip, b.left(), b.top(), b.right(), b.bottom(), put);
        // Pixels of lines walked along columns: rows are the picture's
        // columns from across.left(), columns its rows from across.top().
        std::optional<BitRows> turned;
        for (const auto &[width, set] : lines) {
            // Each pixel widened to the pen's square: `before` pixels up
            // and left of it, `after` down and right; so it fills what
            // lies less than `width` pixels apart in a row.
            const int before = width / 2, after = width - 1 - before;
            Joined rows(width, [&](int y, int x0, int x1) {
                for (int r = y - before; r <= y + after; ++r)
                    span(x0 - before, r, x1 - x0 + 1 + before + after);
            });
            lineUnion(set.rows, clip.top() - after, clip.bottom() + before, width,
                      [&](int y, int x0, int x1) { rows(y, x0, x1); });
            rows.finish();
            if (set.columns.empty()) continue;
            if (!turned) turned.emplace(across.width(), across.height());
            Joined columns(width, [&](int x, int y0, int y1) {
                for (int c = x - before; c <= x + after; ++c)
                    turned->set(c - across.left(), y0 - before - across.top(),
                                y1 + after - across.top());
            });
            lineUnion(set.columns, across.left() - after, across.right() + before, width,
                      [&](int x, int y0, int y1) { columns(x, y0, y1); });
            columns.finish();
        }
        if (turned)
            turned->forEachTransposedRun([&](int row, int x, int length) {
                put(across.left() + x, across.top() + row, length);
            });
        for (const auto &[middle, sizes] : outlines)
            outlineUnion(std::get<0>(middle), std::get<1>(middle), sizes, clip, put);
    });
}

} // namespace win16::gdi
