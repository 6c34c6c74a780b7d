// A PNG file of a picture with a colour table (one, two, four or eight bits
// a pixel), encoded from its rows: plain C++ over libpng. The paper engine
// and the renderer both hand it whole images, so neither links the other.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pngrows {

struct Rgb {
    std::uint8_t r, g, b;
};

struct PalettePng {
    int width = 0, height = 0;
    int depth = 8; // bits a pixel
    std::vector<Rgb> palette;
    // The resolution, in pixels a metre (0: not said).
    unsigned perMetreX = 0, perMetreY = 0;
};

// Appends the PNG file to out, the rows given in order by nextRow (height
// of them, each of the width's packed pixels), packed as differences from
// the row above and compressed as runs (mostly zeros on ruled paper) on one
// thread; false, with out as it was, when it cannot be encoded.
bool appendPng(const PalettePng &picture, const std::function<const std::uint8_t *()> &nextRow,
               std::string &out);

// The same of a picture whose rows are all at hand: rowAt(y) gives any row
// (null where there is none, and the picture is not encoded), from several
// threads at once. Packed as row differences, deflated in parts on every
// processor.
bool appendPngOfRows(const PalettePng &picture,
                     const std::function<const std::uint8_t *(int y)> &rowAt, std::string &out);

} // namespace pngrows
