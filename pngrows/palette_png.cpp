/*
 * Encodes palette PNGs in two ways. appendPng lets libpng filter and deflate rows that are handed
 * over one at a time. appendPngOfRows builds Up-filtered lines itself, deflates them in parallel
 * through deflateLines, and writes the finished zlib stream as raw IDAT chunks after libpng's
 * header. Both paths go through write, which sends libpng's output into a string and catches its
 * errors with setjmp. They also go through appendOrNothing, which cuts out back to its earlier
 * length on failure.
 */
#include "pngrows/palette_png.h"

#include "pngrows/deflate_parts.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <cstddef>
#include <cstring>
#include <exception>

namespace pngrows {
namespace {

// No C++ exception may cross libpng's C frames, so a failed append becomes png_error, which
// longjmps back to write.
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

// What libpng writes before the image data: the header, the colours and
// the resolution.
void writeInfo(png_structp png, png_infop info, const PalettePng &picture) {
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width),
                 static_cast<png_uint_32>(picture.height), picture.depth, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Colours past 256 are dropped, though fits already keeps the palette within 2^depth.
    png_color colors[256];
    int n = 0;
    for (const Rgb &c : picture.palette)
        if (n < 256) colors[n++] = {c.r, c.g, c.b};
    png_set_PLTE(png, info, colors, n);
    // pHYs is written only when both resolutions are given.
    if (picture.perMetreX > 0 && picture.perMetreY > 0)
        png_set_pHYs(png, info, picture.perMetreX, picture.perMetreY, PNG_RESOLUTION_METER);
    png_write_info(png, info);
}

void writeRows(png_structp png, png_infop info, const PalettePng &picture,
               const std::function<const std::uint8_t *()> &nextRow) {
    // Every row is Up-filtered. Z_RLE then finds the zero runs left where a row repeats the one
    // above.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_compression_strategy(png, Z_RLE);
    writeInfo(png, info, picture);
    for (int y = 0; y < picture.height; ++y) {
        const std::uint8_t *row = nextRow();
        // This longjmps to write's setjmp, and appendOrNothing then trims out.
        if (!row) png_error(png, "fewer rows than the picture's height");
        png_write_row(png, row);
    }
    png_write_end(png, info);
}

// The image data made already: in IDAT chunks of at most a mebibyte.
void writeData(png_structp png, png_infop info, const PalettePng &picture,
               const std::string &data) {
    writeInfo(png, info, picture);
    constexpr std::size_t kChunk = std::size_t{1} << 20;
    // For example, 2.5 MiB of data gives chunks of 1, 1 and 0.5 MiB.
    for (std::size_t at = 0; at < data.size(); at += kChunk)
        png_write_chunk(png, reinterpret_cast<png_const_bytep>("IDAT"),
                        reinterpret_cast<png_const_bytep>(data.data()) + at,
                        std::min(kChunk, data.size() - at));
    // The data chunks were written directly, so IEND is written the same way.
    png_write_chunk(png, reinterpret_cast<png_const_bytep>("IEND"), nullptr, 0);
}

// libpng returns here by longjmp on an error, so nothing in this frame has
// a destructor to run (the rows' and data's writers run and return between
// libpng's calls).
template <class Write> bool write(std::string &out, const Write &body) {
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, ignoreWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // setjmp returns nonzero when libpng jumps back after an error, and both structs are freed on
    // that path.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, appendData, flushNothing);
    body(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool fits(const PalettePng &picture) {
    // Depth 2, for example, allows 1 to 4 colours.
    return picture.width >= 1 && picture.height >= 1 && !picture.palette.empty() &&
           picture.palette.size() <= (std::size_t{1} << picture.depth);
}

// Appends by `body`, or leaves out as it was.
template <class Write> bool appendOrNothing(std::string &out, const Write &body) {
    const std::size_t size = out.size();
    if (write(out, body)) return true;
    out.resize(size);
    return false;
}

} // namespace

bool appendPng(const PalettePng &picture, const std::function<const std::uint8_t *()> &nextRow,
               std::string &out) {
    return fits(picture) && appendOrNothing(out, [&](png_structp png, png_infop info) {
               writeRows(png, info, picture, nextRow);
           });
}

bool appendPngOfRows(const PalettePng &picture,
                     const std::function<const std::uint8_t *(int y)> &rowAt, std::string &out) {
    if (!fits(picture)) return false;
    // Each line is its filter's byte and the row's differences from the row
    // above (from nothing above the first).
    const std::size_t bytes = (static_cast<std::size_t>(picture.width) * picture.depth + 7) / 8;
    auto lineAt = [&](int y, std::uint8_t *line) {
        const std::uint8_t *row = rowAt(y);
        // Each line needs both its row and the row above, so rowAt is asked for most rows twice,
        // possibly from different threads.
        const std::uint8_t *above = y > 0 ? rowAt(y - 1) : nullptr;
        if (!row || (y > 0 && !above)) return false;
        line[0] = PNG_FILTER_VALUE_UP;
        // With no row above, the differences are from zero, so the row is copied unchanged.
        if (!above)
            std::memcpy(line + 1, row, bytes);
        else
            for (std::size_t i = 0; i < bytes; ++i)
                line[1 + i] = static_cast<std::uint8_t>(row[i] - above[i]);
        return true;
    };
    std::string data;
    try {
        // Each line is one filter byte plus the row's bytes. Memory errors thrown while deflating
        // are caught below.
        if (!deflateLines(picture.height, bytes + 1, lineAt, data)) return false;
    } catch (const std::exception &) {
        return false;
    }
    // out is touched only once the whole stream exists, so a deflate failure leaves it unchanged.
    return appendOrNothing(
        out, [&](png_structp png, png_infop info) { writeData(png, info, picture, data); });
}

} // namespace pngrows
