#include "win16/gdi/mono_image.h"

#include "win16/gdi/image_bits.h"
#include "win16/gdi/painter_dc.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace win16::gdi {

QImage monoImage(const RecordingDc &recording, int width, int height, int dotsPerInch, int parts) {
    QImage mono(width, height, QImage::Format_Mono);
    if (mono.isNull()) return mono;
    mono.setColorTable(ImageBits::monoColorTable());
    mono.fill(static_cast<uint>(mono.colorTable().indexOf(qRgb(255, 255, 255))));
    const int processors = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    if (parts <= 0) parts = processors;
    const int rows = std::max(1, (height + parts - 1) / parts);
    // A context for each part, made here: the threads only rule. Each
    // part's rows are bytes of their own, so no two parts write one byte.
    std::vector<std::unique_ptr<PainterDc>> dcs;
    for (int top = 0; top < height; top += rows)
        dcs.push_back(std::make_unique<PainterDc>(
            *ImageBits::of(mono, QRect(0, top, width, std::min(rows, height - top))), dotsPerInch));
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i; (i = next++) < dcs.size();) {
            const QRect part = dcs[i]->clip();
            recording.replay(*dcs[i], part.top(), part.height());
        }
    };
    {
        std::vector<std::jthread> helpers;
        for (int i = 1; i < std::min<int>(processors, static_cast<int>(dcs.size())); ++i)
            helpers.emplace_back(work);
        work();
    }
    return mono;
}

QImage monoImage(int width, int height, int dotsPerInch, const std::function<void(HDC)> &draw) {
    HDC hdc = addDeviceContext(std::make_unique<RecordingDc>(width, height, dotsPerInch));
    draw(hdc);
    const std::unique_ptr<DeviceContext> recording = removeDeviceContext(hdc);
    return monoImage(static_cast<const RecordingDc &>(*recording), width, height, dotsPerInch);
}

} // namespace win16::gdi
