#include "pngrows/palette_png.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstddef>

namespace pngrows {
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
void ignoreWarning(png_structp, png_const_charp) {}

// libpng returns here by longjmp on an error, so nothing in this frame has
// a destructor to run (nextRow runs and returns between libpng's calls).
bool write(const PalettePng &picture, const std::function<const std::uint8_t *()> &nextRow,
           std::string &out) {
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, ignoreWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, appendData, flushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width),
                 static_cast<png_uint_32>(picture.height), picture.depth, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color colors[256];
    int n = 0;
    for (const Rgb &c : picture.palette)
        if (n < 256) colors[n++] = {c.r, c.g, c.b};
    png_set_PLTE(png, info, colors, n);
    if (picture.perMetreX > 0 && picture.perMetreY > 0)
        png_set_pHYs(png, info, picture.perMetreX, picture.perMetreY, PNG_RESOLUTION_METER);
    if (picture.packing == PalettePng::Packing::RowDifferences) {
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
        png_set_compression_strategy(png, Z_RLE);
    } else {
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
        // Every index is one of the palette's: libpng need not look at each
        // pixel of a palette shorter than its depth allows.
        png_set_check_for_invalid_index(png, 0);
        png_set_compression_level(png, 1);
    }
    png_write_info(png, info);
    for (int y = 0; y < picture.height; ++y) {
        const std::uint8_t *row = nextRow();
        if (!row) png_error(png, "fewer rows than the picture's height");
        png_write_row(png, row);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

bool appendPng(const PalettePng &picture, const std::function<const std::uint8_t *()> &nextRow,
               std::string &out) {
    if (picture.width < 1 || picture.height < 1 || picture.palette.empty() ||
        picture.palette.size() > (std::size_t{1} << picture.depth))
        return false;
    const std::size_t size = out.size();
    if (write(picture, nextRow, out)) return true;
    out.resize(size);
    return false;
}

} // namespace pngrows
