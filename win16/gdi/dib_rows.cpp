#include "win16/gdi/dib_rows.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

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

    const int columns = static_cast<int>(right - left), rows = static_cast<int>(hi - lo);
    QImage image(columns, rows, depth == 24 ? QImage::Format_RGB32 : QImage::Format_Indexed8);
    if (depth != 24) {
        const unsigned colours =
            h.biClrUsed ? std::min<unsigned>(h.biClrUsed, 1u << depth) : 1u << depth;
        QList<QRgb> table;
        for (unsigned i = 0; i < colours; ++i) {
            const RGBQUAD &q = (&info.bmiColors[0])[i];
            table.push_back(qRgb(q.rgbRed, q.rgbGreen, q.rgbBlue));
        }
        // An index beyond the table shows black, as a short table leaves it.
        while (table.size() < (1 << depth))
            table.push_back(qRgb(0, 0, 0));
        image.setColorTable(table);
    }
    const auto *from = static_cast<const uint8_t *>(bits);
    for (int r = 0; r < rows; ++r) {
        // The image's top row is the highest scan.
        const long scan = hi - 1 - r;
        const uint8_t *row = from + static_cast<std::size_t>(scan - startScan) * stride;
        uint8_t *out = image.scanLine(r);
        switch (depth) {
        case 1:
            for (int x = 0; x < columns; ++x) {
                const long c = left + x;
                out[x] = (row[c >> 3] >> (7 - (c & 7))) & 1;
            }
            break;
        case 4:
            for (int x = 0; x < columns; ++x) {
                const long c = left + x;
                out[x] = c & 1 ? row[c >> 1] & 0x0F : row[c >> 1] >> 4;
            }
            break;
        case 8:
            std::memcpy(out, row + left, static_cast<std::size_t>(columns));
            break;
        default: {
            auto *pixels = reinterpret_cast<QRgb *>(out);
            for (int x = 0; x < columns; ++x) {
                const uint8_t *p = row + (left + x) * 3;
                pixels[x] = qRgb(p[2], p[1], p[0]);
            }
        }
        }
    }
    DibRows put;
    put.image = std::move(image);
    put.x = xDest + static_cast<int>(left - xSrc);
    put.y = yDest + static_cast<int>(ySrc + cy - hi);
    put.rows = rows;
    return put;
}

} // namespace win16::gdi
