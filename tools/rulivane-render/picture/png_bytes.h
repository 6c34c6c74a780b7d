// A picture of a colour table, one or eight bits a pixel, as the bytes of
// a PNG file, made for speed: each row is stored as its difference from the
// row above, which leaves mostly zeros on graph paper, and compressed as
// runs. The pixels, the colour table and the resolution are the image's.
#pragma once

#include "pngrows/palette_png.h"

#include <QImage>

#include <optional>
#include <string>

namespace render {

// The PNG picture of a QImage::Format_Mono or Format_Indexed8 image: its
// size, depth, colour table and resolution; nothing for another format.
std::optional<pngrows::PalettePng> palettePng(const QImage &image);

// Appends the PNG file of a QImage::Format_Mono or Format_Indexed8 image to
// out; false (out as it was) for another format or when it cannot.
bool appendPng(const QImage &image, std::string &out);

} // namespace render
