#include "win16/gdi/mono_image.h"

#include "win16/gdi/painter_dc.h"

#include <QPainter>

#include <algorithm>
#include <cstring>

namespace win16::gdi {
namespace {

// Rules rows top .. top + band.height() - 1 of the recording into band and
// copies them, one bit a pixel, into mono; false when they cannot be ruled
// so.
bool ruleBand(const RecordingDc &recording, QImage &band, int top, int dpi, QImage &mono) {
    band.fill(Qt::white);
    {
        QPainter painter(&band);
        PainterDc dc(painter, band.size(), PainterDc::Surface::Raster, dpi);
        if (!recording.replay(dc, top, band.height())) return false;
    }
    QImage bits = band.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
    if (bits.isNull()) return false;
    if (mono.colorTable().isEmpty()) mono.setColorTable(bits.colorTable());
    // Qt may order the two colours either way; flip the bits where this
    // band's order differs from the image's.
    const bool flip = bits.colorTable() != mono.colorTable();
    const int rows = std::min(band.height(), mono.height() - top);
    const auto bytes = static_cast<std::size_t>((mono.width() + 7) / 8);
    for (int y = 0; y < rows; ++y) {
        uchar *to = mono.scanLine(top + y);
        std::memcpy(to, bits.constScanLine(y), bytes);
        if (flip)
            for (std::size_t i = 0; i < bytes; ++i)
                to[i] = static_cast<uchar>(~to[i]);
    }
    return true;
}

} // namespace

QImage monoImage(const RecordingDc &recording, int width, int height, int dotsPerInch,
                 int bandPixels) {
    QImage mono(width, height, QImage::Format_Mono);
    if (mono.isNull()) return mono;
    int rows = std::clamp(bandPixels / std::max(width, 1), 1, height);
    for (;;) {
        QImage band(width, rows, QImage::Format_RGB32);
        if (band.isNull()) return QImage();
        bool whole = true;
        for (int top = 0; top < height && whole; top += rows)
            whole = ruleBand(recording, band, top, dotsPerInch, mono);
        if (whole) return mono;
        if (rows == height) return QImage();
        rows = height; // coordinates too far from a band: the whole area at once
    }
}

} // namespace win16::gdi
