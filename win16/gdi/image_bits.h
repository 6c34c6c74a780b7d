// The pixels of an image, written straight into its bits: a 32-bit image,
// an 8-bit indexed one, or a 1-bit one (QImage::Format_Mono). In an indexed
// image a colour of its colour table takes its index; any other colour
// takes, in 1 bit, the bit that Qt's threshold conversion of a 32-bit
// picture would give it, and in 8 bits the nearest colour of the table. A
// run written here is what QPainter::fillRect writes for it in an opaque
// colour, without the painter's cost for each call.
#pragma once

#define WIN16_GATE gdi
#include "win16/module_gate.h"

#include <QColor>
#include <QImage>
#include <QRect>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>

class QPainter;

namespace win16::gdi {

// Writes the rectangle from (left, top) to (right, bottom) inclusive, cut to
// clip, a row run at a time through put(x, y, length).
template <class Put>
void fillWithin(const QRect &clip, int left, int top, int right, int bottom, const Put &put) {
    left = std::max(left, clip.left()), top = std::max(top, clip.top());
    right = std::min(right, clip.right()), bottom = std::min(bottom, clip.bottom());
    if (left > right) return;
    for (int y = top; y <= bottom; ++y)
        put(left, y, right - left + 1);
}

class ImageBits {
  public:
    // The bits of the image a painter paints on, when the painter draws
    // there one to one (no transformation, clipped to one rectangle if at
    // all) in a 32-bit format; otherwise nothing. Writes keep to the
    // painter's clip rectangle.
    static std::optional<ImageBits> of(QPainter &painter);
    // The bits of a 32-bit, 8-bit indexed or 1-bit image, writes kept to
    // clip; nothing for another format.
    static std::optional<ImageBits> of(QImage &image, QRect clip);

    // The colour table of a 1-bit picture of black lines on white, as Qt's
    // threshold conversion makes it.
    static QList<QRgb> monoColorTable();

    // The whole image, and the rectangle writes keep to.
    QRect rect() const { return rect_; }
    QRect clip() const { return clip_; }
    // The same bits, writes kept to the part of clip() inside r.
    ImageBits within(QRect r) const {
        ImageBits part = *this;
        part.clip_ &= r;
        return part;
    }
    // The pixel value of an opaque colour.
    uint32_t value(QColor color) const;
    // Row y of a 32-bit image, to be written a pixel a QRgb; nullptr for an
    // image of fewer bits a pixel.
    QRgb *row32(int y) const {
        return depth_ == 32 ? reinterpret_cast<QRgb *>(bits_ + y * stride_) : nullptr;
    }

    // Calls f with the writer of runs of value (a value()) into these bits,
    // one made for their depth.
    template <class F> void write(uint32_t value, F f) const {
        if (depth_ == 1)
            f(RunWriter<1>(bits_, stride_, value));
        else if (depth_ == 8)
            f(RunWriter<8>(bits_, stride_, value));
        else
            f(RunWriter<32>(bits_, stride_, value));
    }
    // Fills the rectangle from (left, top) to (right, bottom) inclusive,
    // clipped to clip(), with a value().
    void fill(int left, int top, int right, int bottom, uint32_t value) const {
        write(value, [&](const auto &put) { fillWithin(clip_, left, top, right, bottom, put); });
    }

    // Runs of one pixel value written into an image's rows: 32 bits a pixel,
    // 8, or one, the most significant bit first.
    template <int Depth> class RunWriter {
      public:
        RunWriter(uchar *bits, qsizetype stride, uint32_t value)
            : bits_(bits), stride_(stride), value_(value), byte_(value ? 0xFF : 0) {}
        // The len pixels from (x, y) to the right, all inside the image.
        void operator()(int x, int y, int len) const {
            uchar *row = bits_ + y * stride_;
            if constexpr (Depth == 32) {
                uint32_t *p = reinterpret_cast<uint32_t *>(row) + x;
                for (uint32_t *end = p + len; p < end; ++p) // short, as a rule
                    *p = value_;
            } else if constexpr (Depth == 8) {
                std::memset(row + x, static_cast<int>(value_), static_cast<std::size_t>(len));
            } else {
                if (len == 1) return put(row[x >> 3], static_cast<uchar>(0x80 >> (x & 7)));
                const int last = x + len - 1;
                uchar *first = row + (x >> 3), *end = row + (last >> 3);
                const uchar head = 0xFF >> (x & 7);
                const uchar tail = static_cast<uchar>(0xFF00 >> ((last & 7) + 1));
                if (first == end) return put(*first, head & tail);
                put(*first, head);
                if (end > first + 1) std::memset(first + 1, byte_, end - first - 1);
                put(*end, tail);
            }
        }

        // The pixels from x to the right that a stream of n words sets,
        // pixel i where bit 63 - i % 64 of words[i / 64] is; those of
        // them in columns lo .. hi of row y, all inside the image. Eight
        // bytes at a time, touching no byte outside lo .. hi.
        void stream(int x, int y, const uint64_t *words, int n, int lo, int hi) const
            requires(Depth == 1) {
            lo = std::max(lo, x), hi = std::min(hi, x + 64 * n - 1);
            if (lo > hi) return;
            uchar *row = bits_ + y * stride_;
            // The 64 pixels of the stream from its pixel i on.
            auto at = [&](int i) {
                auto word = [&](int k) { return k >= 0 && k < n ? words[k] : uint64_t{0}; };
                const int k = i >> 6, s = i & 63;
                return s ? word(k) << s | word(k + 1) >> (64 - s) : word(k);
            };
            const uint64_t fill = byte_ ? ~uint64_t{0} : 0;
            for (int byte = lo >> 3, last = hi >> 3; byte <= last; byte += 8) {
                const int first = byte * 8; // the first pixel of these bytes
                uint64_t mask = at(first - x);
                if (first < lo) mask &= ~uint64_t{0} >> (lo - first);
                if (hi - first < 63) mask &= ~(~uint64_t{0} >> (hi - first + 1));
                if (mask == 0) continue;
                // In memory the first pixel is the top bit of the first byte;
                // the last bytes of the row may be fewer than eight.
                const uint64_t m = bigEndian(mask);
                uint64_t bytes = 0;
                if (last - byte >= 7) {
                    std::memcpy(&bytes, row + byte, 8);
                    bytes = (bytes & ~m) | (fill & m);
                    std::memcpy(row + byte, &bytes, 8);
                    continue;
                }
                const auto count = static_cast<std::size_t>(last - byte + 1);
                std::memcpy(&bytes, row + byte, count);
                bytes = (bytes & ~m) | (fill & m);
                std::memcpy(row + byte, &bytes, count);
            }
        }

      private:
        static uint64_t bigEndian(uint64_t v) {
            if constexpr (std::endian::native == std::endian::little)
                return __builtin_bswap64(v);
            else
                return v;
        }
        void put(uchar &byte, uchar mask) const {
            byte = static_cast<uchar>((byte & ~mask) | (byte_ & mask));
        }

        uchar *bits_;
        qsizetype stride_;
        uint32_t value_;
        uchar byte_; // a byte of one-bit pixels of the value
    };

  private:
    ImageBits(QImage &image, QRect clip);

    uchar *bits_;
    qsizetype stride_;
    int depth_;         // 32, 8 or 1 bits a pixel
    QList<QRgb> table_; // the colour table of an indexed image
    QRect rect_, clip_;
};

} // namespace win16::gdi
