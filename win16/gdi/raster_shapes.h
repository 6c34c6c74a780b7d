// The pixels Qt's raster engine paints, antialiasing off, for a one-pixel
// (cosmetic, square-capped) line and for the outline and inside of an
// ellipse in a whole-pixel rectangle: worked out here in the same
// arithmetic, so that they can be written straight into an image's bits at
// the image's own cost, a bit or a word a pixel, and stay pixel for pixel
// what the painter paints.
//
// Both give their pixels as runs along a row: span(x, y, length).
#pragma once

#define WIN16_GATE gdi
#include "win16/module_gate.h"

#include <QRect>

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <utility>

namespace win16::gdi {

namespace raster {

// The Qt whose raster engine's arithmetic this mirrors, as QT_VERSION has it
// (major and minor; its tests compare with that Qt's painter).
constexpr int kMirroredQt = 0x060400;

// a / b rounded down, b > 0.
inline int64_t floorDiv(int64_t a, int64_t b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// The steps k of first .. last at which floor((start + k step) / 2^16) lies
// in lo .. hi, narrowed to that range (empty when last < first).
inline void keepWithin(int64_t start, int64_t step, int lo, int hi, int64_t &first, int64_t &last) {
    constexpr int64_t one = 1 << 16;
    if (step == 0) {
        const int64_t v = floorDiv(start, one);
        if (v < lo || v > hi) last = first - 1;
        return;
    }
    // start + k step >= lo one and start + k step < (hi + 1) one
    const int64_t from = lo * one - start, to = (hi + 1) * one - start - 1;
    if (step > 0) {
        first = std::max(first, -floorDiv(-from, step));
        last = std::min(last, floorDiv(to, step));
    } else {
        first = std::max(first, -floorDiv(to, -step));
        last = std::min(last, floorDiv(-from, -step));
    }
}

// The pixel after `from` on a line towards `to`, as a line that paints
// neither end takes it: one step along each axis the line moves on by at
// least half a step a pixel.
inline QPoint firstStep(QPoint from, QPoint to) {
    const int dx = std::abs(to.x() - from.x()), dy = -std::abs(to.y() - from.y());
    const int e2 = 2 * (dx + dy);
    QPoint p = from;
    if (e2 >= dy) p.rx() += from.x() < to.x() ? 1 : -1;
    if (e2 <= dx) p.ry() += from.y() < to.y() ? 1 : -1;
    return p;
}

// How the painter walks a line from (x1, y1) to (x2, y2), both ends
// painted, on a device whose pixels are `device`: along its longer axis a
// (rows when steep), pixel a = first .. end - 1 at b = floor((start + (a -
// first) step) / 2^16) on the other. The line is first cut to the device
// and one pixel around it (two on the right and below) as the painter cuts
// it, in floating point, then walked in 26.6 fixed point with a 16.16 step.
// Nothing when none of it is left, or it is a point.
struct CosmeticWalk {
    bool steep;
    int64_t first, end, start, step;
};
inline std::optional<CosmeticWalk> cosmeticWalk(double x1, double y1, double x2, double y2,
                                                const QRect &device) {
    // Cuts the line to lo .. hi along one axis (a; b is the other), the
    // first end first; false when nothing of it is left.
    auto cut = [](double &a1, double &b1, double &a2, double &b2, double lo, double hi) {
        if (a1 < lo) {
            if (a2 <= lo) return false;
            b1 += (b2 - b1) / (a2 - a1) * (lo - a1);
            a1 = lo;
        } else if (a1 > hi) {
            if (a2 >= hi) return false;
            b1 += (b2 - b1) / (a2 - a1) * (hi - a1);
            a1 = hi;
        }
        if (a2 < lo) {
            b2 += (b2 - b1) / (a2 - a1) * (lo - a2);
            a2 = lo;
        } else if (a2 > hi) {
            b2 += (b2 - b1) / (a2 - a1) * (hi - a2);
            a2 = hi;
        }
        return true;
    };
    if (!cut(x1, y1, x2, y2, device.left() - 1, device.right() + 2) ||
        !cut(y1, x1, y2, x2, device.top() - 1, device.bottom() + 2))
        return std::nullopt;
    // 26.6 fixed point, truncated toward zero.
    int a1 = static_cast<int>(x1 * 64), b1 = static_cast<int>(y1 * 64);
    int a2 = static_cast<int>(x2 * 64), b2 = static_cast<int>(y2 * 64);
    // Walk along the longer axis (a, rows when steep), b being the other.
    const bool steep = std::abs(a2 - a1) < std::abs(b2 - b1);
    if (steep) std::swap(a1, b1), std::swap(a2, b2);
    if (a1 == a2) return std::nullopt;
    if (a1 > a2) std::swap(a1, a2), std::swap(b1, b2);
    // The other axis's 16.16 step for each pixel along the long one.
    const int64_t step = static_cast<int64_t>(b2 - b1) * 65536 / (a2 - a1);
    // Square caps: half a pixel more at each end.
    a1 -= 32, a2 += 32;
    const int64_t first = (a1 + 32) >> 6, end = (a2 + 32) >> 6;
    if (first == end) return std::nullopt;
    const int64_t round = step > 0 ? 32 : 0;
    const int64_t start =
        static_cast<int64_t>(b1) * 1024 - (step >> 1) + ((((first << 6) + round - a1) * step) >> 6);
    return CosmeticWalk{steep, first, end, start, step};
}

// The pixels of that line inside `clip`. A point is its nearest pixel.
template <class Span>
void cosmeticLine(double x1, double y1, double x2, double y2, const QRect &device,
                  const QRect &clip, Span span) {
    if (x1 == x2 && y1 == y2) {
        const QPoint p(static_cast<int>(std::lround(x1)), static_cast<int>(std::lround(y1)));
        if (clip.contains(p)) span(p.x(), p.y(), 1);
        return;
    }
    const std::optional<CosmeticWalk> walk = cosmeticWalk(x1, y1, x2, y2, device);
    if (!walk) return;
    const auto [steep, first, end, start, step] = *walk;
    // Pixel k is at a = first + k, b = floor((start + k step) / 2^16).
    const QRect along = steep ? QRect(clip.top(), clip.left(), clip.height(), clip.width()) : clip;
    int64_t k0 = std::max<int64_t>(0, along.left() - first);
    int64_t k1 = std::min<int64_t>(end - 1, along.right()) - first;
    keepWithin(start, step, along.top(), along.bottom(), k0, k1);
    int64_t v = start + k0 * step;
    if (steep) {
        for (int64_t k = k0; k <= k1; ++k, v += step)
            span(static_cast<int>(v >> 16), static_cast<int>(first + k), 1);
        return;
    }
    // A shallow line: a run along the row until its row changes.
    for (int64_t k = k0; k <= k1;) {
        const int64_t row = v >> 16;
        int64_t n = 0;
        do {
            ++n;
            v += step;
        } while (k + n <= k1 && (v >> 16) == row);
        span(static_cast<int>(first + k), static_cast<int>(row), static_cast<int>(n));
        k += n;
    }
}

// A span cut to clip: nothing when none of it is inside.
template <class Span>
inline void clippedSpan(int x, int y, int len, const QRect &clip, Span &span) {
    if (len <= 0 || y < clip.top() || y > clip.bottom()) return;
    const int left = std::max(x, clip.left()), right = std::min(x + len - 1, clip.right());
    if (left <= right) span(left, y, right - left + 1);
}

// The runs of the top right quarter of the outline of the ellipse inscribed
// in a w x h box (both at least 1), as the midpoint rule walks them in the
// painter's floating-point arithmetic: run(x, y, length) with x counted out
// from the middle column and y up from the middle row, from the top row
// down, one run a row (none empty).
template <class Run> void midpointQuarter(int w, int h, Run run) {
    const double a = double(w) / 2, b = double(h) / 2;
    const double aa = a * a, bb = b * b; // a and b the half axes
    double d = b * b - (a * a * b) + 0.25 * a * a;
    int x = 0, y = (h + 1) / 2, startx = 0;
    while (aa * (2 * y - 1) > 2 * bb * (x + 1)) {
        if (d < 0) {
            d += bb * (2 * x + 3);
            ++x;
        } else {
            d += bb * (2 * x + 3) + aa * (-2 * y + 2);
            run(startx, y, x - startx + 1);
            startx = ++x;
            --y;
        }
    }
    run(startx, y, x - startx + 1);
    d = bb * (x + 0.5) * (x + 0.5) + aa * ((y - 1) * (y - 1) - bb);
    const int miny = h & 1;
    while (y > miny) {
        if (d < 0) {
            d += bb * (2 * x + 2) + aa * (-2 * y + 3);
            ++x;
        } else {
            d += aa * (-2 * y + 3);
        }
        --y;
        run(x, y, 1);
    }
}

// The same walk in whole numbers, each 16 times the painter's value: for
// boxes of up to kWholeWalk pixels the painter's are all exact in double
// (whole sixteenths below 2^49), so each test comes out the same. Every
// product the painter works out afresh is kept here as a sum that steps
// with x and y.
constexpr int kWholeWalk = 8192;
template <class Run> void wholeQuarter(int w, int h, Run run) {
    const int64_t ww = int64_t{w} * w, hh = int64_t{h} * h;
    const int64_t aa = 4 * ww, bb = 4 * hh; // 16 a^2 and 16 b^2
    int x = 0, y = (h + 1) / 2, startx = 0;
    int64_t d = bb - 2 * ww * h + ww;
    // aa (2 y - 1) - 2 bb (x + 1), bb (2 x + 3) and aa (2 - 2 y).
    int64_t ahead = aa * (2 * y - 1) - 2 * bb, across = 3 * bb, down = aa * (2 - 2 * y);
    while (ahead > 0) {
        if (d < 0) {
            d += across;
        } else {
            d += across + down;
            run(startx, y, x - startx + 1);
            startx = x + 1;
            --y;
            down += 2 * aa, ahead -= 2 * aa;
        }
        ++x;
        across += 2 * bb, ahead -= 2 * bb;
    }
    run(startx, y, x - startx + 1);
    d = hh * (2 * x + 1) * (2 * x + 1) + aa * (int64_t{y - 1} * (y - 1)) - ww * hh;
    // bb (2 x + 2) and aa (3 - 2 y).
    across = bb * (2 * x + 2), down = aa * (3 - 2 * y);
    const int miny = h & 1;
    while (y > miny) {
        if (d < 0) {
            d += across + down;
            across += 2 * bb;
            ++x;
        } else {
            d += down;
        }
        down += 2 * aa;
        --y;
        run(x, y, 1);
    }
}

template <class Run> void ellipseQuarter(int w, int h, Run run) {
    if (w <= kWholeWalk && h <= kWholeWalk)
        wholeQuarter(w, h, run);
    else
        midpointQuarter(w, h, run);
}

// A quarter's run (x, y, length) placed in the box of an ellipse w x h
// whose middle pixel is (midx, midy): on the right in the top half, its
// mirror on the left (not reaching into it), and the row of their mirrors in
// the bottom half (y itself where there are none).
struct QuarterRun {
    int x, y, length;
    int leftX, leftLen;
    int lowY;
};
inline QuarterRun quarterRun(int midx, int midy, int w, int h, int x, int y, int length) {
    x += midx;
    y = midy - y;
    const int leftX = midx + (midx - x) - (length - 1) - (w & 1);
    return {x, y, length, leftX, std::min(length, x - leftX), midy + (midy - y) - (h & 1)};
}

// The outline's runs of a quarter's run: span(x, y, length) for each of its
// mirrors that is not empty.
template <class Span> void outlineRuns(const QuarterRun &q, Span &&span) {
    for (int y : {q.y, q.lowY}) {
        if (q.leftLen > 0) span(q.leftX, y, q.leftLen);
        span(q.x, y, q.length);
        if (q.lowY <= q.y) break;
    }
}

// The ellipse inscribed in r (r.width() by r.height() pixels from r's top
// left, both at least 1) by the midpoint rule: the outline's runs through
// pen(), the inside's through fill(); either may be skipped. Runs are cut
// to clip.
template <class Pen, class Fill>
void midpointEllipse(const QRect &r, const QRect &clip, Pen *pen, Fill *fill) {
    const int w = r.width(), h = r.height();
    const int midx = r.x() + (w + 1) / 2, midy = r.y() + (h + 1) / 2;
    // Runs are cut to the clip only where the ellipse reaches past it.
    const bool inside = clip.contains(r.adjusted(-1, -1, 2, 2));
    auto run = [&](int x, int y, int len, auto &span) {
        if (!inside)
            clippedSpan(x, y, len, clip, span);
        else if (len > 0)
            span(x, y, len);
    };
    ellipseQuarter(w, h, [&](int x, int y, int length) {
        const QuarterRun q = quarterRun(midx, midy, w, h, x, y, length);
        if (fill && q.leftX + q.leftLen < q.x) {
            const int fx = q.leftX + q.leftLen - 1;
            const int flen = std::max(0, q.x - fx);
            run(fx, q.y, flen, *fill);
            if (q.y < q.lowY) run(fx, q.lowY, flen, *fill);
        }
        if (pen) outlineRuns(q, [&](int x, int y, int len) { run(x, y, len, *pen); });
    });
}

} // namespace raster

} // namespace win16::gdi
