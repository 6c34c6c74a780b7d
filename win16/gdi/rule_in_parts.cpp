/*
 * Splits the clip's rows into bands, makes a PainterDc for each, and rules the whole stroke list
 * into every band, cut to its rows; the caller and helper threads take bands by a shared counter,
 * and helpers join when their jthreads go out of scope on return.
 */
#include "win16/gdi/rule_in_parts.h"

#include "win16/gdi/painter_dc.h"
#include "win16/gdi/rule_strokes.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace win16::gdi {
namespace {

// Fewer strokes than this are ruled on the calling thread alone.
constexpr std::size_t kStrokesForThreads = 4096;

} // namespace

void ruleInParts(const StrokeList &strokes, const ImageBits &bits, int dotsPerInch, int parts) {
    const QRect clip = bits.clip();
    if (clip.isEmpty() || strokes.strokes().empty()) return;
    const int processors = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    if (parts <= 0) parts = strokes.strokes().size() < kStrokesForThreads ? 1 : processors;
    // Band height rounds up: a clip height of 10 in 3 parts gives 4, so bands of 4, 4 and 2 rows.
    const int rows = std::max(1, (clip.height() + parts - 1) / parts);
    // A context for each part, made here: the threads only rule.
    std::vector<std::unique_ptr<PainterDc>> dcs;
    for (int top = clip.top(); top <= clip.bottom(); top += rows)
        dcs.push_back(
            std::make_unique<PainterDc>(bits.within(QRect(clip.left(), top, clip.width(),
                                                          std::min(rows, clip.bottom() + 1 - top))),
                                        dotsPerInch));
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i; (i = next++) < dcs.size();) {
            const QRect part = dcs[i]->clip();
            ruleStrokes(strokes, *dcs[i], part.top(), part.bottom());
        }
    };
    std::vector<std::jthread> helpers;
    // At most one thread per band or per processor, the caller counting as one.
    for (int i = 1; i < std::min(processors, static_cast<int>(dcs.size())); ++i)
        helpers.emplace_back(work);
    work();
}

} // namespace win16::gdi
