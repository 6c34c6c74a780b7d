#include "paper/write/png.h"

#include "paper/units.h"
#include "paper/write/band_queue.h"
#include "paper/write/number.h"
#include "paper/write/raster.h"

#include "pngrows/palette_png.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace paper {

std::string png(const Sheet &sheet, double dpi) {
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
    Raster raster(sheet, dpi);
    BandQueue bands(raster, 64);
    pngrows::PalettePng picture;
    picture.width = raster.width();
    picture.height = raster.height();
    picture.depth = raster.depth();
    for (const Rgb &c : raster.palette())
        picture.palette.push_back({c.r, c.g, c.b});
    picture.perMetreX = picture.perMetreY = static_cast<unsigned>(std::lround(dpi / 0.0254));
    // The fastest deflate: a page is mostly white, and even so finds the
    // rows that repeat.
    picture.packing = pngrows::PalettePng::Packing::Fastest;
    // The rows band by band, as the rulers finish them.
    const std::uint8_t *band = nullptr;
    int rows = 0, next = 0;
    auto nextRow = [&]() -> const std::uint8_t * {
        while (next == rows) {
            band = bands.next(rows);
            next = 0;
            if (!band) return nullptr;
        }
        return band + raster.stride() * static_cast<std::size_t>(next++);
    };
    std::string out;
    if (!pngrows::appendPng(picture, nextRow, out)) throw Error("cannot encode the PNG image");
    return out;
}

} // namespace paper
