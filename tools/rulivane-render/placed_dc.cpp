/*
 * Wraps a device context so that DrawGraph's lines and ellipses are measured and, when there is a
 * target, passed on to it shifted by the offset. Each stroke adds its length to a total kept per
 * kind of line and pen width, but only the first time that place is seen with that pen, so a
 * stroke drawn twice is counted once. tooWide then weighs each total against an area to find a pen
 * wider than the mean cell it rules. The picture's size and resolution answer deviceCaps.
 */
#include "tools/rulivane-render/placed_dc.h"

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <tuple>

namespace {

enum Kind { Vertical, Horizontal, Slanted, Circle };

} // namespace

PlacedDc::PlacedDc(win16::gdi::DeviceContext *target, int dx, int dy, int width, int height,
                   int dotsPerInch)
    : target_(target), dx_(dx), dy_(dy), width_(width), height_(height), dpi_(dotsPerInch) {}

int PlacedDc::deviceCaps(int index) const {
    return rasterCaps(index, width_, height_, dpi_);
}

// Null pens, pens of at most two pixels and zero-length strokes are skipped, so their strokes are
// never recorded as places.
void PlacedDc::measure(int kind, double length, int a, int b, int c, int d) {
    // Pens of one or two pixels are never too wide: they are not measured.
    const int width = std::max(pen().width, 1);
    if (pen().isNull() || width <= 2 || length == 0) return;
    auto [x0, y0, x1, y1] = std::tuple(a, b, c, d);
    // Ordering the ends makes a line drawn from either end the same place: (5,3)-(1,3) becomes
    // (1,3)-(5,3). An ellipse's box keeps its corners as given.
    if (kind != Circle && std::tie(x1, y1) < std::tie(x0, y0)) std::swap(x0, x1), std::swap(y0, y1);
    // Each coordinate is cut to its low 16 bits and packed into one word; the kind and width share
    // the style word.
    const Place place{static_cast<uint64_t>(static_cast<uint16_t>(x0)) << 48 |
                          static_cast<uint64_t>(static_cast<uint16_t>(y0)) << 32 |
                          static_cast<uint64_t>(static_cast<uint16_t>(x1)) << 16 |
                          static_cast<uint16_t>(y1),
                      static_cast<uint32_t>(kind) << 24 | static_cast<uint32_t>(width)};
    // insert's second is false for a place already measured, so only a new place adds its length.
    if (places_.insert(place).second) length_[{kind, width}] += length;
}

void PlacedDc::line(POINT from, POINT to) {
    const int kind = from.x == to.x ? Vertical : from.y == to.y ? Horizontal : Slanted;
    measure(kind, std::hypot(to.x - from.x, to.y - from.y), from.x, from.y, to.x, to.y);
    if (!target_) return;
    target_->select(0, pen());
    target_->select(0, brush());
    target_->moveTo(from.x + dx_, from.y + dy_);
    target_->lineTo(to.x + dx_, to.y + dy_);
}

void PlacedDc::drawEllipse(const RECT &box) {
    // Half of pi times width plus height: for a 10 x 10 box this is pi*20/2 ≈ 31.4, a circle's
    // circumference.
    measure(Circle,
            std::numbers::pi * (std::abs(box.right - box.left) + std::abs(box.bottom - box.top)) /
                2,
            box.left, box.top, box.right, box.bottom);
    if (!target_) return;
    target_->select(0, pen());
    target_->select(0, brush());
    target_->ellipse(box.left + dx_, box.top + dy_, box.right + dx_, box.bottom + dy_);
}

std::optional<PlacedDc::WidePen> PlacedDc::tooWide(double area) const {
    for (const auto &[key, length] : length_) {
        const int width = key.second;
        // For an area of 1,000,000 pixels and 100,000 pixels of one kind's ink, the cell is 10; a
        // 12-pixel pen then yields {12, 10}. The first such entry in the map's order, by kind and
        // then width, is returned.
        const double cell = area / length;
        if (width > 2 && width > cell) return WidePen{width, cell};
    }
    return std::nullopt;
}
