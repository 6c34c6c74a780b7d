/*
 * Builds a 1-bit image on white from strokes ruled in parts; the second overload first captures
 * what draw does on a temporary recording context registered as an HDC, then rules that recording
 * the same way.
 */
#include "win16/gdi/mono_image.h"

#include "win16/gdi/image_bits.h"
#include "win16/gdi/rule_in_parts.h"

#include <memory>

namespace win16::gdi {

QImage monoImage(const RecordingDc &recording, int width, int height, int dotsPerInch, int parts) {
    QImage mono(width, height, QImage::Format_Mono);
    if (mono.isNull()) return mono;
    mono.setColorTable(ImageBits::monoColorTable());
    // A 1-bit fill takes a colour-table index, so the white entry's index is looked up, not
    // assumed.
    mono.fill(static_cast<uint>(mono.colorTable().indexOf(qRgb(255, 255, 255))));
    ruleInParts(recording.strokes(), *ImageBits::of(mono, mono.rect()), dotsPerInch, parts);
    return mono;
}

QImage monoImage(int width, int height, int dotsPerInch, const std::function<void(HDC)> &draw) {
    HDC hdc = addDeviceContext(std::make_unique<RecordingDc>(width, height, dotsPerInch));
    draw(hdc);
    // Removing the HDC hands the context back, so it is freed on return; the cast holds because it
    // is the RecordingDc added above.
    const std::unique_ptr<DeviceContext> recording = removeDeviceContext(hdc);
    return monoImage(static_cast<const RecordingDc &>(*recording), width, height, dotsPerInch);
}

} // namespace win16::gdi
