// Solid rectangles written straight into the pixels of a 32-bit QImage. What it
// writes is what QPainter::fillRect writes for the same rectangle and an
// opaque colour, without the painter's cost for each call.
#pragma once

#ifndef WIN16_LINKS_GDI
#error "a header of win16/gdi where that module is not linked"
#endif

#include <QColor>
#include <QImage>
#include <QRect>

#include <algorithm>
#include <cstdint>
#include <optional>

class QPainter;

namespace win16::gdi {

class ImageBits {
  public:
    // The bits of the image a painter paints on, when the painter draws
    // there one to one (no transformation, clipped to one rectangle if at
    // all) in a format this class writes; otherwise nothing. Writes keep
    // to the painter's clip rectangle.
    static std::optional<ImageBits> of(QPainter &painter);

    // The rectangle writes keep to.
    QRect clip() const { return clip_; }
    // The pixel value of an opaque colour.
    static uint32_t value(QColor color) { return 0xFF000000u | (color.rgb() & 0xFFFFFFu); }
    // Fills the rectangle from (left, top) to (right, bottom) inclusive,
    // clipped to clip(), with a value().
    void fill(int left, int top, int right, int bottom, uint32_t value) {
        left = std::max(left, clip_.left()), top = std::max(top, clip_.top());
        right = std::min(right, clip_.right()), bottom = std::min(bottom, clip_.bottom());
        if (left > right || top > bottom) return;
        uchar *row = bits_ + top * stride_;
        const auto n = static_cast<std::size_t>(right - left + 1);
        for (int y = top; y <= bottom; ++y, row += stride_)
            std::fill_n(reinterpret_cast<uint32_t *>(row) + left, n, value);
    }

  private:
    ImageBits(QImage &image, QRect clip);

    uchar *bits_;
    qsizetype stride_;
    QRect clip_;
};

} // namespace win16::gdi
