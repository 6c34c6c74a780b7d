#include "win16/gdi/dib_rows.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace win16::gdi {

DibRows dibRows(const BITMAPINFO &info, const void *bits, unsigned startScan, unsigned scanCount,
                int xDest, int yDest, int cx, int cy, int xSrc, int ySrc) {
    const BITMAPINFOHEADER &h = info.bmiHeader;
    const int depth = h.biBitCount;
    if (!bits || h.biCompression != BI_RGB || h.biWidth <= 0 || h.biHeight <= 0 ||
        (depth != 1 && depth != 4 && depth != 8 && depth != 24) || cx <= 0 || cy <= 0)
        return {};
    const long width = h.biWidth, height = h.biHeight;
    const std::size_t stride = (static_cast<std::size_t>(width) * depth + 31) / 32 * 4;
    // The scans both handed over and inside the source rectangle.
    const long lo = std::max<long>({startScan, ySrc, 0});
    const long hi = std::min<long>(
        {static_cast<long>(startScan) + scanCount, static_cast<long>(ySrc) + cy, height});
    const long left = std::max<long>(xSrc, 0), right = std::min<long>(xSrc + cx, width);
    if (hi <= lo || right <= left) return {};

    // The colour table; an index beyond it shows black, as a short table
    // leaves it.
    auto table = std::make_shared<std::array<QRgb, 256>>();
    table->fill(qRgb(0, 0, 0));
    if (depth != 24) {
        const unsigned colours =
            h.biClrUsed ? std::min<unsigned>(h.biClrUsed, 1u << depth) : 1u << depth;
        for (unsigned i = 0; i < colours; ++i) {
            const RGBQUAD &q = (&info.bmiColors[0])[i];
            (*table)[i] = qRgb(q.rgbRed, q.rgbGreen, q.rgbBlue);
        }
    }
    // A byte of 1-bit pixels, or of two 4-bit ones, to its pixels at once.
    auto bytes = std::make_shared<std::vector<QRgb>>();
    if (depth == 1 || depth == 4) {
        const int perByte = 8 / depth;
        bytes->resize(256 * static_cast<std::size_t>(perByte));
        for (int b = 0; b < 256; ++b)
            for (int k = 0; k < perByte; ++k)
                (*bytes)[static_cast<std::size_t>(b * perByte + k)] =
                    (*table)[static_cast<std::size_t>((b >> (8 - depth * (k + 1))) &
                                                      ((1 << depth) - 1))];
    }

    // The rows put, kept with them: they may be written after the call.
    auto kept = std::make_shared<std::vector<uint8_t>>(
        static_cast<const uint8_t *>(bits) + static_cast<std::size_t>(lo - startScan) * stride,
        static_cast<const uint8_t *>(bits) + static_cast<std::size_t>(hi - startScan) * stride);
    DibRows put;
    put.x = xDest + static_cast<int>(left - xSrc);
    put.y = yDest + static_cast<int>(ySrc + cy - hi);
    put.width = static_cast<int>(right - left);
    put.rows = static_cast<int>(hi - lo);
    put.row = [=](int r, QRgb *out) {
        // The top row is the highest scan.
        const uint8_t *row = kept->data() + static_cast<std::size_t>(hi - 1 - r - lo) * stride;
        const long n = right - left;
        // Held here, apart from the pixels written.
        const QRgb *colours = table->data();
        const QRgb *spread = bytes->data();
        switch (depth) {
        case 1:
        case 4: {
            const int perByte = 8 / depth;
            const auto pixelAt = [&](long c) {
                return spread[row[c / perByte] * perByte + c % perByte];
            };
            long c = left;
            // Pixels up to a byte's start one by one, then whole bytes.
            for (; c < right && c % perByte; ++c)
                *out++ = pixelAt(c);
            for (; c + perByte <= right; c += perByte, out += perByte)
                std::memcpy(out, spread + row[c / perByte] * perByte,
                            sizeof(QRgb) * static_cast<std::size_t>(perByte));
            for (; c < right; ++c)
                *out++ = pixelAt(c);
            break;
        }
        case 8:
            for (long k = 0; k < n; ++k)
                out[k] = colours[row[left + k]];
            break;
        default:
            for (long k = 0; k < n; ++k) {
                const uint8_t *p = row + (left + k) * 3;
                out[k] = qRgb(p[2], p[1], p[0]);
            }
        }
    };
    return put;
}

} // namespace win16::gdi
