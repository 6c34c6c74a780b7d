// A black-and-white picture of a recording, ruled by the raster painter
// context one band of rows at a time. The colour picture it is ruled on
// spans the whole area, so every stroke is ruled as on the whole area and
// only clipped to the band; but only the band being ruled is held in
// memory: the rows of a band are given back once they are one bit a pixel.
#pragma once

#ifndef WIN16_LINKS_GDI
#error "a header of win16/gdi where that module is not linked"
#endif

#include "win16/gdi/recording_dc.h"

#include <QImage>

#include <functional>

namespace win16::gdi {

// A 1-bit image of width x height with the recording ruled on white; a null
// image when it cannot be held in memory. Each band holds about bandPixels
// pixels.
QImage monoImage(const RecordingDc &recording, int width, int height, int dotsPerInch,
                 int bandPixels = 1 << 22);

// The same for what draw(hdc) draws on the context it is given: an area of
// at most bandPixels is ruled at once, without recording it first.
QImage monoImage(int width, int height, int dotsPerInch, const std::function<void(HDC)> &draw,
                 int bandPixels = 1 << 22);

} // namespace win16::gdi
