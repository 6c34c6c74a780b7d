/*
 * Finds the raw bits behind a QPainter or a QImage when they can be written directly, and maps
 * colours to pixel values for them. of(QPainter&) accepts only an untransformed 32-bit image with
 * at most one clip rectangle, then defers to of(QImage&, QRect). That overload accepts the formats
 * RunWriter handles and cuts the clip to the image. value() gives the value a writer stores,
 * matching what Qt's own conversion would produce.
 */
#include "win16/gdi/image_bits.h"

#include <QPainter>
#include <QRegion>

namespace win16::gdi {
namespace {

// A one-pixel picture of the colour as Qt's threshold conversion makes it
// one bit deep.
QImage monoPixel(QColor color) {
    QImage pixel(1, 1, QImage::Format_RGB32);
    pixel.fill(color);
    // Qt chooses both the bit and the colour table of the one-pixel result, so callers can read
    // back what Qt chose.
    return pixel.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
}

} // namespace

std::optional<ImageBits> ImageBits::of(QPainter &painter) {
    QPaintDevice *device = painter.device();
    if (!device || device->devType() != QInternal::Image || !painter.transform().isIdentity())
        return std::nullopt;
    auto &image = static_cast<QImage &>(*device);
    if (image.depth() != 32) return std::nullopt;
    QRect clip = image.rect();
    if (painter.hasClipping()) {
        const QRegion region = painter.clipRegion();
        // A clip of several rectangles cannot be kept as one rectangle, so no bits are offered.
        if (region.rectCount() > 1) return std::nullopt;
        clip &= region.boundingRect();
    }
    return of(image, clip);
}

std::optional<ImageBits> ImageBits::of(QImage &image, QRect clip) {
    switch (image.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_Indexed8:
    case QImage::Format_Mono:
        return ImageBits(image, clip & image.rect());
    default:
        return std::nullopt;
    }
}

QList<QRgb> ImageBits::monoColorTable() {
    QList<QRgb> table = monoPixel(Qt::white).colorTable();
    // Both colours, even where Qt names only the one it used.
    for (QRgb c : {qRgb(255, 255, 255), qRgb(0, 0, 0)})
        if (!table.contains(c)) table.append(c);
    return table;
}

ImageBits::ImageBits(QImage &image, QRect clip)
    : bits_(image.bits()), stride_(image.bytesPerLine()), depth_(image.depth()),
      table_(image.colorTable()), rect_(image.rect()), clip_(clip) {}

uint32_t ImageBits::value(QColor color) const {
    // Alpha is forced opaque before the lookup, so a translucent colour still matches the table's
    // opaque entry.
    const QRgb rgb = 0xFF000000u | (color.rgb() & 0xFFFFFFu);
    if (depth_ == 32) return rgb;
    // An exact entry of the table wins at both indexed depths.
    if (const qsizetype index = table_.indexOf(rgb); index >= 0)
        return static_cast<uint32_t>(index);
    if (depth_ == 8) {
        auto distance = [rgb](QRgb c) {
            const int r = qRed(c) - qRed(rgb), g = qGreen(c) - qGreen(rgb),
                      b = qBlue(c) - qBlue(rgb);
            return r * r + g * g + b * b;
        };
        // On a tie the first index is kept, and an empty table gives index 0.
        auto nearest = std::min_element(table_.begin(), table_.end(),
                                        [&](QRgb a, QRgb b) { return distance(a) < distance(b); });
        return nearest == table_.end() ? 0u : static_cast<uint32_t>(nearest - table_.begin());
    }
    // The index of the colour's thresholded pixel in a 1-bit picture of
    // black on white.
    const QImage pixel = monoPixel(color);
    // The thresholded pixel's colour is looked up in the black-on-white table, so the order of
    // that table decides whether the value is 0 or 1.
    return static_cast<uint32_t>(monoColorTable().indexOf(pixel.color(pixel.pixelIndex(0, 0))));
}

} // namespace win16::gdi
