// A black-and-white picture of a recording, ruled by the raster painter
// context band by band, so that only one band is ever held in colour: the
// pixels are those of ruling the whole area at once.
#pragma once

#include "win16/gdi/recording_dc.h"

#include <QImage>

namespace win16::gdi {

// A 1-bit image of width x height with the recording ruled on white; a null
// image when it cannot be held in memory. Each colour band holds about
// bandPixels pixels.
QImage monoImage(const RecordingDc &recording, int width, int height, int dotsPerInch,
                 int bandPixels = 1 << 23);

} // namespace win16::gdi
