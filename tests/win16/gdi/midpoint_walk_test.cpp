// The midpoint rule's quarter of an ellipse walked in whole numbers is, run
// for run, the walk in the painter's floating point, for every box the
// whole-number walk is used for: all small boxes, boxes at its limit, and
// boxes of any shape up to it.
#include "win16/gdi/raster_shapes.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <vector>

using namespace win16::gdi;

namespace {

using Runs = std::vector<std::array<int, 3>>;

void ExpectAlike(int w, int h) {
    Runs whole, painter;
    raster::wholeQuarter(w, h, [&](int x, int y, int length) { whole.push_back({x, y, length}); });
    raster::midpointQuarter(w, h, [&](int x, int y, int length) {
        painter.push_back({x, y, length});
    });
    ASSERT_EQ(whole, painter) << "box " << w << " x " << h;
}

TEST(MidpointWalk, WholeNumbersWalkAsTheFloatingPoint) {
    for (int w = 1; w <= 160; ++w)
        for (int h = 1; h <= 160; ++h) {
            ExpectAlike(w, h);
            if (HasFatalFailure()) return;
        }
    const int most = raster::kWholeWalk;
    for (int w : {1, 2, 3, 4095, 4096, 4961, 7015, most - 1, most})
        for (int h : {1, 2, 3, 4095, 4096, 4961, 7015, most - 1, most}) {
            ExpectAlike(w, h);
            if (HasFatalFailure()) return;
        }
    std::mt19937 random(8192);
    std::uniform_int_distribution<int> side(1, most), near(-40, 40);
    for (int i = 0; i < 400; ++i) {
        // Any shape, and circles and near-circles as polar paper has them.
        const int w = side(random);
        const int h = i % 2 ? side(random) : std::clamp(w + near(random) * (i % 4 == 0), 1, most);
        ExpectAlike(w, h);
        if (HasFatalFailure()) return;
    }
}

} // namespace
