// The outlines of ellipses about one middle, ruled as their union: each is
// walked a quarter once by the midpoint rule (raster_shapes.h), its run in
// a row joined to the run the others left there where they touch, and each
// joined run mirrored to the four quarters. Ellipses mirror alike when
// their middles are the same pixel and their widths, and their heights,
// are alike odd or even.
#pragma once

#define WIN16_GATE gdi
#include "win16/module_gate.h"

#include "win16/gdi/raster_shapes.h"

#include <QSize>

#include <algorithm>
#include <vector>

namespace win16::gdi {

// The outlines of the ellipses of the given sizes (at least 1 x 1, all
// mirroring alike) whose middle pixel is (midx, midy), as runs
// span(x, y, length).
template <class Span> void outlineUnion(int midx, int midy, std::vector<QSize> sizes, Span span) {
    if (sizes.empty()) return;
    auto smaller = [](QSize a, QSize b) {
        return a.height() != b.height() ? a.height() < b.height() : a.width() < b.width();
    };
    std::sort(sizes.begin(), sizes.end(), smaller);
    sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
    const QSize like = sizes.front(); // how they all mirror
    // The run each row holds so far, x0 > x1 where none.
    struct Run {
        int x0 = 1, x1 = 0;
    };
    std::vector<Run> open(static_cast<std::size_t>((sizes.back().height() + 1) / 2 + 1));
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

} // namespace win16::gdi
