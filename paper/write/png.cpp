/*
 * Turns a sheet into PNG bytes: it checks the image's size and every pen's dashes against the
 * pixel size, builds a Raster, copies its size, depth and palette into the picture's header, rules
 * all rows into one buffer in parallel parts, and then encodes those rows. Each part writes its
 * own rows, so the parts never touch the same bytes.
 */
#include "paper/write/png.h"

#include "paper/units.h"
#include "paper/write/number.h"
#include "paper/write/raster.h"

#include "pngrows/in_parts.h"
#include "pngrows/palette_png.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <thread>
#include <vector>

namespace paper {

std::string png(const Sheet &sheet, double dpi) {
    // Sides are rounded to whole pixels: 210 mm at 300 dpi is 2480.3, so 2480 pixels.
    const double across = std::round(sheet.width / 25.4 * dpi);
    const double down = std::round(sheet.height / 25.4 * dpi);
    const double pixels = across * down;
    if (pixels < 1) throw Error("a PNG image needs a size of at least 1x1");
    if (across > kMostPngSide || down > kMostPngSide)
        throw Error("the PNG image would be more than 65535 pixels wide or high: take a lower "
                    "--dpi");
    if (pixels > kMostPngPixels) throw Error("the PNG image would have more than a billion pixels");
    // A dash or gap shorter than a pixel cannot be seen, and would cost
    // work for nothing.
    const double pixel = 25.4 / dpi;
    for (const Pen &pen : sheet.pens)
        for (double d : pen.dash)
            if (d < pixel)
                throw Error("--dash: dashes and gaps " + millimetres(d) +
                            " long are shorter than a pixel at " + number(dpi) + " dpi (" +
                            millimetres(pixel) + "): take longer ones or a higher --dpi");
    const Raster raster(sheet, dpi);
    pngrows::PalettePng picture;
    picture.width = raster.width();
    picture.height = raster.height();
    picture.depth = raster.depth();
    for (const Rgb &c : raster.palette())
        picture.palette.push_back({c.r, c.g, c.b});
    // PNG gives resolution in pixels per metre: 300 dpi is about 11811.
    picture.perMetreX = picture.perMetreY = static_cast<unsigned>(std::lround(dpi / 0.0254));

    // The whole image, its rows ruled in parts on every processor, then
    // deflated in parts on every processor as the renderer's own pictures
    // are: the image's own size in memory, and the file's.
    std::vector<std::uint8_t> bits;
    try {
        bits.resize(raster.stride() * static_cast<std::size_t>(raster.height()));
    } catch (const std::bad_alloc &) {
        throw Error("the image is too large to hold in memory");
    }
    const int height = raster.height();
    // Up to four parts per processor, but never more parts than rows. For example, 1000 rows on 8
    // processors make 32 parts of 32 rows, and the last part starts at row 992 and holds 8.
    const int parts =
        std::min(height, 4 * static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
    const int rows = (height + parts - 1) / parts;
    const bool ruled =
        pngrows::inParts(static_cast<std::size_t>(parts), [&]() -> pngrows::PartWork {
            return [&](std::size_t part) {
                const int top = static_cast<int>(part) * rows;
                // Rounding the part size up can leave the last parts starting past the image: 10
                // rows in 8 parts of 2 leaves parts 5 to 7 empty, and those still return true.
                if (top < height)
                    raster.rule(top, std::min(rows, height - top),
                                bits.data() + raster.stride() * static_cast<std::size_t>(top));
                return true;
            };
        });
    if (!ruled) throw Error("the image is too large to hold in memory");
    std::string out;
    if (!pngrows::appendPngOfRows(
            picture,
            [&](int y) { return bits.data() + raster.stride() * static_cast<std::size_t>(y); },
            out))
        throw Error("cannot encode the PNG image");
    return out;
}

} // namespace paper
