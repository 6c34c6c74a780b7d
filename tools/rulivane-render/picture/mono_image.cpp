#include "tools/rulivane-render/picture/mono_image.h"

#include "win16/gdi/image_bits.h"
#include "win16/gdi/painter_dc.h"
#include "win16/gdi/rule_in_parts.h"

#include <memory>

namespace render {

using namespace win16::gdi;

namespace {

// A white 1-bit image with the colour table of Qt's threshold conversion.
QImage whiteMono(int width, int height) {
    QImage mono(width, height, QImage::Format_Mono);
    if (mono.isNull()) return mono;
    mono.setColorTable(ImageBits::monoColorTable());
    mono.fill(static_cast<uint>(mono.colorTable().indexOf(qRgb(255, 255, 255))));
    return mono;
}

} // namespace

QImage monoImage(const RecordingDc &recording, int width, int height, int dotsPerInch, int parts) {
    QImage mono = whiteMono(width, height);
    if (!mono.isNull())
        ruleInParts(recording.strokes(), *ImageBits::of(mono, mono.rect()), dotsPerInch, parts);
    return mono;
}

QImage monoImage(int width, int height, int dotsPerInch, const std::function<void(HDC)> &draw) {
    QImage mono = whiteMono(width, height);
    if (mono.isNull()) return mono;
    // Ruled while it is drawn, and what is left in parts.
    auto dc = std::make_unique<PainterDc>(*ImageBits::of(mono, mono.rect()), dotsPerInch);
    dc->ruleAlongside();
    HDC hdc = addDeviceContext(std::move(dc));
    draw(hdc);
    removeDeviceContext(hdc);
    return mono;
}

} // namespace render
