// Solid rectangles written straight into the pixels of a QImage, for the
// formats a raster context paints on (32-bit RGB and 8-bit grey). What it
// writes is what QPainter::fillRect writes for the same rectangle and an
// opaque colour, without the painter's cost for each call.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

class QPainter;

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

namespace win16::gdi {

class ImageBits {
  public:
    // The bits of the image a painter paints on, when the painter draws
    // there one to one (no transformation, no clipping) in a format this
    // class writes; otherwise nothing.
    static std::optional<ImageBits> of(QPainter &painter);

    // Whether the colour can be written as it stands (grey images take
    // only greys).
    bool writes(QColor color) const;
    int height() const { return height_; }
    // The value of an opaque colour writes() accepts, in the image's format.
    uint32_t value(QColor color) const;
    // Fills the rectangle from (left, top) to (right, bottom) inclusive,
    // clipped to the image, with a value().
    void fill(int left, int top, int right, int bottom, uint32_t value) {
        left = std::max(left, 0), top = std::max(top, 0);
        right = std::min(right, width_ - 1), bottom = std::min(bottom, height_ - 1);
        if (left > right || top > bottom) return;
        uchar *row = bits_ + top * stride_;
        const auto n = static_cast<std::size_t>(right - left + 1);
        for (int y = top; y <= bottom; ++y, row += stride_) {
            if (grey_)
                std::memset(row + left, static_cast<int>(value), n);
            else
                std::fill_n(reinterpret_cast<uint32_t *>(row) + left, n, value);
        }
    }

  private:
    explicit ImageBits(QImage &image);

    uchar *bits_;
    qsizetype stride_;
    int width_, height_;
    bool grey_;
};

} // namespace win16::gdi
