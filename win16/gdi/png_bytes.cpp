#include "win16/gdi/png_bytes.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstddef>
#include <vector>

namespace win16::gdi {
namespace {

void appendData(png_structp png, png_bytep data, std::size_t length) {
    try {
        static_cast<std::string *>(png_get_io_ptr(png))
            ->append(reinterpret_cast<const char *>(data), length);
    } catch (...) {
        png_error(png, "out of memory");
    }
}

void flushNothing(png_structp) {}

// libpng returns here by longjmp on an error, so nothing in this frame has
// a destructor to run.
bool write(const QImage &image, const std::vector<png_color> &palette, int depth,
           std::string &out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, appendData, flushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width()),
                 static_cast<png_uint_32>(image.height()), depth, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    if (image.dotsPerMeterX() > 0 && image.dotsPerMeterY() > 0)
        png_set_pHYs(png, info, static_cast<png_uint_32>(image.dotsPerMeterX()),
                     static_cast<png_uint_32>(image.dotsPerMeterY()), PNG_RESOLUTION_METER);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_compression_strategy(png, Z_RLE);
    png_write_info(png, info);
    for (int y = 0; y < image.height(); ++y)
        png_write_row(png, image.constScanLine(y));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

bool appendPng(const QImage &image, std::string &out) {
    int depth = 0;
    if (image.format() == QImage::Format_Mono)
        depth = 1;
    else if (image.format() == QImage::Format_Indexed8)
        depth = 8;
    const QList<QRgb> table = image.colorTable();
    if (!depth || image.isNull() || table.isEmpty() || table.size() > (1 << depth)) return false;
    std::vector<png_color> palette;
    for (QRgb c : table)
        palette.push_back(png_color{static_cast<png_byte>(qRed(c)),
                                    static_cast<png_byte>(qGreen(c)),
                                    static_cast<png_byte>(qBlue(c))});
    const std::size_t size = out.size();
    if (write(image, palette, depth, out)) return true;
    out.resize(size);
    return false;
}

} // namespace win16::gdi
