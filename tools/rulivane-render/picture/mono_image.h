// A black-and-white picture of a recording, ruled straight into a 1-bit
// image: a pixel takes the bit Qt's threshold conversion would give the
// colour ruled there. The rows are split into parts ruled side by side on
// as many threads, each stroke cut to the part's rows, so every stroke is
// ruled as on the whole area.
#pragma once

#include "win16/gdi/recording_dc.h"

#include <QImage>

#include <functional>

namespace render {

// A 1-bit image of width x height with the recording ruled on white; a null
// image when it cannot be held in memory. The rows are ruled in `parts`
// parts, 0 for one on each processor.
QImage monoImage(const win16::gdi::RecordingDc &recording, int width, int height, int dotsPerInch,
                 int parts = 0);

// The same for what draw(hdc) draws on the context it is given, ruled
// while it is drawn.
QImage monoImage(int width, int height, int dotsPerInch, const std::function<void(HDC)> &draw);

} // namespace render
