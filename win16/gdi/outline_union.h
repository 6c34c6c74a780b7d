// The outlines of ellipses about one middle, ruled as their union: each is
// walked a quarter once by the midpoint rule (raster_shapes.h). In one bit
// a pixel the quarters are set in the bits of one quarter, whose rows are
// then copied to the four mirrors a word at a time; otherwise each run is
// joined to the run the others left in its row where they touch, and each
// joined run mirrored. Ellipses mirror alike when their middles are the
// same pixel and their widths, and their heights, are alike odd or even.
#pragma once

#define WIN16_GATE gdi
#include "win16/module_gate.h"

#include "win16/gdi/bit_rows.h"
#include "win16/gdi/raster_shapes.h"

#include <QRect>
#include <QSize>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace win16::gdi {

namespace outline {

// A word's bits in the opposite order.
inline uint64_t reversed(uint64_t v) {
    v = (v >> 1 & 0x5555555555555555ull) | (v & 0x5555555555555555ull) << 1;
    v = (v >> 2 & 0x3333333333333333ull) | (v & 0x3333333333333333ull) << 2;
    v = (v >> 4 & 0x0F0F0F0F0F0F0F0Full) | (v & 0x0F0F0F0F0F0F0F0Full) << 4;
    return __builtin_bswap64(v);
}

// Each row's runs of the quarters' outlines, joined where they touch as
// they are walked and mirrored to the four quarters as span(x, y, length).
template <class Span>
void joinedRuns(int midx, int midy, const std::vector<QSize> &sizes, QSize most, Span span) {
    const QSize like = sizes.front(); // how they all mirror
    // The run each row holds so far, x0 > x1 where none.
    struct Run {
        int x0 = 1, x1 = 0;
    };
    std::vector<Run> open(static_cast<std::size_t>((most.height() + 1) / 2 + 1));
    auto flush = [&](int y, Run r) {
        if (r.x0 <= r.x1)
            raster::outlineRuns(raster::quarterRun(midx, midy, like.width(), like.height(), r.x0, y,
                                                   r.x1 - r.x0 + 1),
                                span);
    };
    for (QSize size : sizes)
        raster::ellipseQuarter(size.width(), size.height(), [&](int x, int y, int length) {
            Run &r = open[static_cast<std::size_t>(y)];
            if (x >= r.x0 && x <= r.x1 + 1) {
                r.x1 = std::max(r.x1, x + length - 1);
                return;
            }
            flush(y, r);
            r = Run{x, x + length - 1};
        });
    for (std::size_t y = 0; y < open.size(); ++y)
        flush(static_cast<int>(y), open[y]);
}

// The bits of the quarter of outlines no larger than most, set by the
// quarters walked.
inline QSize quarterSize(QSize most) {
    return QSize(most.width() / 2 + 2, (most.height() + 1) / 2 + 1);
}

// The quarters' outlines set in the bits of one quarter, and each of its
// rows written to its four mirrors as streams of pixels through put.
template <class Put>
void quarterBits(int midx, int midy, const std::vector<QSize> &sizes, QSize most, const QRect &clip,
                 const Put &put) {
    const int oddw = sizes.front().width() & 1, oddh = sizes.front().height() & 1;
    // Pixel x of row y is (midx + x, midy - y) on the right and its mirrors
    // (midx - oddw - x, ...) on the left and in row midy + y - oddh below.
    BitRows quarter(quarterSize(most).height(), quarterSize(most).width());
    for (QSize size : sizes)
        raster::ellipseQuarter(size.width(), size.height(), [&](int x, int y, int length) {
            // Most runs are one pixel; the quarter holds every one.
            if (length == 1)
                quarter.setInside(y, x);
            else
                quarter.set(y, x, x + length - 1);
        });
    const int n = quarter.stride();
    std::vector<uint64_t> right(static_cast<std::size_t>(n)), left(right.size());
    for (int y = 0; y < quarter.rows(); ++y) {
        const int top = midy - y, low = midy + y - oddh;
        const bool topIn = top >= clip.top() && top <= clip.bottom();
        const bool lowIn = low != top && low >= clip.top() && low <= clip.bottom();
        if (!topIn && !lowIn) continue;
        // Only its words from the first set to the last, as streams of
        // pixels, the first the top bit: the right is those words each
        // turned round, from midx + 64 k0; the left the same words from the
        // last, ending at midx - oddw - 64 k0.
        const uint64_t *words = quarter.row(y);
        int k0 = 0, k1 = n - 1;
        while (k0 <= k1 && words[k0] == 0)
            ++k0;
        if (k0 > k1) continue;
        while (words[k1] == 0)
            --k1;
        const int count = k1 - k0 + 1;
        for (int k = 0; k < count; ++k) {
            right[static_cast<std::size_t>(k)] = outline::reversed(words[k0 + k]);
            left[static_cast<std::size_t>(count - 1 - k)] = words[k0 + k];
        }
        for (int row : {top, low})
            if (row == top ? topIn : lowIn) {
                put.stream(midx + 64 * k0, row, right.data(), count, clip.left(), clip.right());
                put.stream(midx - oddw - 64 * (k0 + count) + 1, row, left.data(), count,
                           clip.left(), clip.right());
            }
    }
}

} // namespace outline

// The outlines of the ellipses of the given sizes (at least 1 x 1, all
// mirroring alike) whose middle pixel is (midx, midy), cut to clip, written
// through put, a run writer of image_bits.h: as whole words of pixels where
// it takes them (one bit a pixel) and the quarter's bits are not many, else
// as runs.
template <class Put>
void outlineUnion(int midx, int midy, std::vector<QSize> sizes, const QRect &clip, const Put &put) {
    if (sizes.empty() || clip.isEmpty()) return;
    std::sort(sizes.begin(), sizes.end(), [](QSize a, QSize b) {
        return std::pair(a.height(), a.width()) < std::pair(b.height(), b.width());
    });
    sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
    QSize most;
    for (QSize size : sizes)
        most = most.expandedTo(size);
    // The quarter's bits where they are few beside the clip's pixels: not
    // for arcs of outlines much larger than it.
    const QSize quarter = outline::quarterSize(most);
    const bool few =
        int64_t{quarter.width()} * quarter.height() <= 4 * int64_t{clip.width()} * clip.height();
    if constexpr (requires(const uint64_t *words) { put.stream(0, 0, words, 1, 0, 0); })
        if (few) return outline::quarterBits(midx, midy, sizes, most, clip, put);
    // Within the clip with a pixel to spare, as the one by one ruling has
    // it, the largest needs no run cut.
    const QRect reach(midx - (most.width() + 1) / 2, midy - (most.height() + 1) / 2, most.width(),
                      most.height());
    if (clip.contains(reach.adjusted(-1, -1, 2, 2)))
        outline::joinedRuns(midx, midy, sizes, most, put);
    else
        outline::joinedRuns(midx, midy, sizes, most, [&](int x, int y, int length) {
            raster::clippedSpan(x, y, length, clip, put);
        });
}

} // namespace win16::gdi
