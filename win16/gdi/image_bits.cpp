#include "win16/gdi/image_bits.h"

#include <QPainter>
#include <QRegion>

namespace win16::gdi {

std::optional<ImageBits> ImageBits::of(QPainter &painter) {
    QPaintDevice *device = painter.device();
    if (!device || device->devType() != QInternal::Image || !painter.transform().isIdentity())
        return std::nullopt;
    auto &image = static_cast<QImage &>(*device);
    QRect clip = image.rect();
    if (painter.hasClipping()) {
        const QRegion region = painter.clipRegion();
        if (region.rectCount() > 1) return std::nullopt;
        clip &= region.boundingRect();
    }
    switch (image.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return ImageBits(image, clip);
    default:
        return std::nullopt;
    }
}

ImageBits::ImageBits(QImage &image, QRect clip)
    : bits_(image.bits()), stride_(image.bytesPerLine()), clip_(clip) {}

} // namespace win16::gdi
