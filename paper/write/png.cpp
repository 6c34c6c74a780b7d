#include "paper/write/png.h"

#include "paper/units.h"
#include "paper/write/band_queue.h"
#include "paper/write/raster.h"

#include <png.h>

#include <cmath>
#include <csetjmp>
#include <vector>

namespace paper {

namespace {

void append(png_structp png, png_bytep data, png_size_t size) {
    static_cast<std::string *>(png_get_io_ptr(png))->append(reinterpret_cast<char *>(data), size);
}
void flush(png_structp) {}
void warn(png_structp, png_const_charp) {}

// The libpng calls, apart from anything with a destructor: a libpng error
// returns here by longjmp.
bool encode(Raster &raster, double dpi, std::string &out, BandQueue &bands, const char *&failure) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, warn);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        failure = "cannot encode the PNG image";
        return false;
    }
    png_set_write_fn(png, &out, append, flush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(raster.width()),
                 static_cast<png_uint_32>(raster.height()), raster.depth(), PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color colors[256];
    int n = 0;
    for (const Rgb &c : raster.palette())
        colors[n++] = {c.r, c.g, c.b};
    png_set_PLTE(png, info, colors, n);
    const auto perMetre = static_cast<png_uint_32>(std::lround(dpi / 0.0254));
    png_set_pHYs(png, info, perMetre, perMetre, PNG_RESOLUTION_METER);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    // Every index the raster writes is one of the palette's: libpng need
    // not look at each pixel of a palette shorter than its depth allows.
    png_set_check_for_invalid_index(png, 0);
    // The fastest deflate: a page is mostly white, and even so finds the
    // rows that repeat.
    png_set_compression_level(png, 1);
    png_write_info(png, info);
    int rows = 0;
    while (const std::uint8_t *band = bands.next(rows))
        for (int r = 0; r < rows; ++r)
            png_write_row(png, band + raster.stride() * static_cast<std::size_t>(r));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

std::string png(const Sheet &sheet, double dpi) {
    const double across = std::round(sheet.width / 25.4 * dpi);
    const double down = std::round(sheet.height / 25.4 * dpi);
    const double pixels = across * down;
    if (pixels < 1) throw Error("a PNG image needs a size of at least 1x1");
    if (across > kMostPngSide || down > kMostPngSide)
        throw Error("the PNG image would be more than 65535 pixels wide or high: take a lower "
                    "--dpi");
    if (pixels > kMostPngPixels) throw Error("the PNG image would have more than a billion pixels");
    Raster raster(sheet, dpi);
    BandQueue bands(raster, 64);
    std::string out;
    const char *failure = "cannot make a PNG image";
    if (!encode(raster, dpi, out, bands, failure)) throw Error(failure);
    return out;
}

} // namespace paper
