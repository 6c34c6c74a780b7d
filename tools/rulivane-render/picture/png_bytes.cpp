/*
 * Turns a 1-bit or 8-bit indexed QImage into a pngrows picture and lets pngrows encode it.
 * palettePng checks the format and copies the size, depth, colour table and resolution; appendPng
 * then feeds pngrows the image's scan lines by row number.
 */
#include "tools/rulivane-render/picture/png_bytes.h"

#include <cstdint>

namespace render {

std::optional<pngrows::PalettePng> palettePng(const QImage &image) {
    int depth = 0;
    if (image.format() == QImage::Format_Mono)
        depth = 1;
    else if (image.format() == QImage::Format_Indexed8)
        depth = 8;
    const QList<QRgb> table = image.colorTable();
    // A table with more entries than the depth can index is refused, as is an empty one: more than
    // 2 at depth 1, or more than 256 at depth 8.
    if (!depth || image.isNull() || table.isEmpty() || table.size() > (1 << depth))
        return std::nullopt;
    pngrows::PalettePng picture;
    picture.width = image.width();
    picture.height = image.height();
    picture.depth = depth;
    for (QRgb c : table)
        picture.palette.push_back({static_cast<std::uint8_t>(qRed(c)),
                                   static_cast<std::uint8_t>(qGreen(c)),
                                   static_cast<std::uint8_t>(qBlue(c))});
    // The resolution is copied only when both axes have one; otherwise perMetreX and perMetreY
    // stay as PalettePng was built.
    if (image.dotsPerMeterX() > 0 && image.dotsPerMeterY() > 0) {
        picture.perMetreX = static_cast<unsigned>(image.dotsPerMeterX());
        picture.perMetreY = static_cast<unsigned>(image.dotsPerMeterY());
    }
    return picture;
}

bool appendPng(const QImage &image, std::string &out) {
    const std::optional<pngrows::PalettePng> picture = palettePng(image);
    // The lambda reads each row in place from the image, with no copy of the pixels.
    return picture && pngrows::appendPngOfRows(
                          *picture, [&](int y) { return image.constScanLine(y); }, out);
}

} // namespace render
