// Each part of the raster context's own ruling against the simpler way it
// stands in for, timed in turn on the same strokes:
//   Lines, WideLines, Outlines  the distinct one-pixel lines, 2-pixel lines
//       and circle outlines of a paper ruled into a 32-bit image's bits,
//       against Qt's painter drawing the same distinct strokes (x_painter);
//   Alongside  the window's paint with its strokes ruled on a second thread
//       while DrawGraph draws, against all ruled on the calling thread
//       (x_calling);
//   InParts  a page's recorded strokes ruled in parts of rows, one on each
//       processor, against in one part (x_one_part);
//   OneBit  the renderer's page ruled straight into one bit a pixel,
//       against a 32-bit page converted to one bit afterwards (x_32_bit);
//   Union  a page's recorded strokes ruled into one bit a pixel with those
//       of one colour as the union of their pixels, against one by one
//       (x_one_by_one);
//   Concentric  the outlines of every odd size about a page's middle, as the
//       densest polar paper has them, ruled into one bit a pixel through
//       one quarter's bits, against as runs joined row by row (x_runs);
//   Walk  the quarters of every circle about a page's middle walked by the
//       midpoint rule in whole numbers, against in floating point
//       (x_floating).
// The ratios are of the medians: below 1, the part is that much faster.
#include "bench/bench_support.h"
#include "src/draw.h"
#include "tools/rulivane-render/picture/mono_image.h"
#include "win16/gdi/image_bits.h"
#include "win16/gdi/outline_union.h"
#include "win16/gdi/painter_dc.h"
#include "win16/gdi/raster_shapes.h"
#include "win16/gdi/recording_dc.h"
#include "win16/gdi/rule_strokes.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace bench;
using win16::gdi::ImageBits;
using win16::gdi::PainterDc;
using win16::gdi::RecordingDc;
using win16::gdi::StrokeList;

// The paper's strokes, as DrawGraph draws them at the size.
std::unique_ptr<RecordingDc> Recorded(int paper, const Size &size) {
    UsePaper(paper);
    HDC hdc =
        win16::gdi::addDeviceContext(std::make_unique<RecordingDc>(size.width, size.height, 96));
    DrawGraph(hdc, static_cast<int16_t>(size.width), static_cast<int16_t>(size.height));
    std::unique_ptr<win16::gdi::DeviceContext> dc = win16::gdi::removeDeviceContext(hdc);
    return std::unique_ptr<RecordingDc>(static_cast<RecordingDc *>(dc.release()));
}

enum class Part { Lines, WideLines, Outlines };

bool InPart(const StrokeList &list, const StrokeList::Stroke &s, Part part) {
    const int width = list.style(s.pen).width;
    if (part == Part::Outlines) return s.ellipse;
    const bool diagonal = !s.ellipse && s.a != s.c && s.b != s.d;
    return diagonal && (part == Part::Lines ? width <= 1 : width > 1);
}

void Strokes(benchmark::State &state, Part part) {
    const int paper = static_cast<int>(state.range(0));
    const Size &size = kSizes[0];
    state.SetLabel(Named(paper, size));
    const std::unique_ptr<RecordingDc> recording = Recorded(paper, size);
    const StrokeList &list = recording->strokes();
    std::vector<StrokeList::Stroke> strokes;
    for (const StrokeList::Stroke &s : list.visible())
        if (InPart(list, s, part)) strokes.push_back(s);
    QImage image(size.width, size.height, QImage::Format_RGB32);
    auto ours = [&] {
        image.fill(Qt::white);
        PainterDc dc(*ImageBits::of(image, image.rect()), 96);
        for (const StrokeList::Stroke &s : strokes)
            list.draw(dc, s);
    };
    auto painter = [&] {
        image.fill(Qt::white);
        QPainter p(&image);
        p.setBrush(Qt::NoBrush);
        for (const StrokeList::Stroke &s : strokes) {
            const int width = list.style(s.pen).width;
            p.setPen(QPen(Qt::black, width <= 1 ? 0 : width, Qt::SolidLine, Qt::SquareCap));
            if (!s.ellipse) {
                p.drawLine(s.a, s.b, s.c, s.d);
                continue;
            }
            // The outline and, for a wide pen, the rings inside it.
            for (int k = 0; k < width; ++k)
                p.drawEllipse(
                    QRect(s.a + k, s.b + k, s.c - s.a - 1 - 2 * k, s.d - s.b - 1 - 2 * k));
        }
    };
    InTurn(state, ours, {{"x_painter", painter}});
    state.counters["strokes"] = static_cast<double>(strokes.size());
}

void Lines(benchmark::State &state) {
    Strokes(state, Part::Lines);
}
void WideLines(benchmark::State &state) {
    Strokes(state, Part::WideLines);
}
void Outlines(benchmark::State &state) {
    Strokes(state, Part::Outlines);
}

void Alongside(benchmark::State &state) {
    const int paper = static_cast<int>(state.range(0));
    const Size &size = kSizes[state.range(1)];
    state.SetLabel(Named(paper, size));
    UsePaper(paper);
    QImage surface(size.width, size.height, QImage::Format_RGB32);
    InTurn(state, [&] { PaintWindow(surface, size.dpi, true); },
           {{"x_calling", [&] { PaintWindow(surface, size.dpi, false); }}});
}

void InParts(benchmark::State &state) {
    const int paper = static_cast<int>(state.range(0));
    const Size &size = kSizes[state.range(1)];
    state.SetLabel(Named(paper, size));
    const std::unique_ptr<RecordingDc> recording = Recorded(paper, size);
    auto rule = [&](int parts) {
        const QImage page = render::monoImage(*recording, size.width, size.height, size.dpi, parts);
        benchmark::DoNotOptimize(page.constBits());
    };
    InTurn(state, [&] { rule(0); }, {{"x_one_part", [&] { rule(1); }}});
}

void OneBit(benchmark::State &state) {
    const int paper = static_cast<int>(state.range(0));
    const Size &size = kSizes[state.range(1)];
    state.SetLabel(Named(paper, size));
    UsePaper(paper);
    auto draw = [&](HDC hdc) {
        DrawGraph(hdc, static_cast<int16_t>(size.width), static_cast<int16_t>(size.height));
    };
    auto oneBit = [&] {
        const QImage page = render::monoImage(size.width, size.height, size.dpi, draw);
        benchmark::DoNotOptimize(page.constBits());
    };
    auto thirtyTwo = [&] {
        QImage image(size.width, size.height, QImage::Format_RGB32);
        PaintWindow(image, size.dpi);
        const QImage page = image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
        benchmark::DoNotOptimize(page.constBits());
    };
    InTurn(state, oneBit, {{"x_32_bit", thirtyTwo}});
}

void Union(benchmark::State &state) {
    const int paper = static_cast<int>(state.range(0));
    const Size &size = kSizes[state.range(1)];
    state.SetLabel(Named(paper, size));
    const std::unique_ptr<RecordingDc> recording = Recorded(paper, size);
    const StrokeList &list = recording->strokes();
    QImage page(size.width, size.height, QImage::Format_Mono);
    page.setColorTable(ImageBits::monoColorTable());
    auto rule = [&](bool together) {
        page.fill(0);
        PainterDc dc(*ImageBits::of(page, page.rect()), size.dpi);
        if (together) {
            win16::gdi::ruleStrokes(list, dc);
            return;
        }
        for (const StrokeList::Stroke &s : list.strokes())
            list.draw(dc, s);
    };
    InTurn(state, [&] { rule(true); }, {{"x_one_by_one", [&] { rule(false); }}});
    state.counters["strokes"] = static_cast<double>(list.strokes().size());
}

void Concentric(benchmark::State &state) {
    const Size &size = kSizes[state.range(0)];
    state.SetLabel(size.name);
    // Every outline about the page's middle that the densest polar paper
    // rules there: each odd size up to the page's width.
    std::vector<QSize> sizes;
    for (int side = 1; side <= std::min(size.width, size.height); side += 2)
        sizes.emplace_back(side, side);
    QImage page(size.width, size.height, QImage::Format_Mono);
    page.setColorTable(ImageBits::monoColorTable());
    const ImageBits bits = *ImageBits::of(page, page.rect());
    const int midx = size.width / 2, midy = size.height / 2;
    auto rule = [&](bool words) {
        page.fill(0);
        bits.write(1, [&](const auto &put) {
            if (words)
                win16::gdi::outlineUnion(midx, midy, sizes, bits.clip(), put);
            else
                win16::gdi::outline::joinedRuns(midx, midy, sizes, sizes.back(), put);
        });
    };
    InTurn(state, [&] { rule(true); }, {{"x_runs", [&] { rule(false); }}});
}

void Walk(benchmark::State &state) {
    const Size &size = kSizes[state.range(0)];
    state.SetLabel(size.name);
    const int most = std::min(size.width, size.height) / 2;
    auto walk = [&](auto quarter) {
        int64_t sum = 0;
        for (int r = 1; r <= most; ++r)
            quarter(2 * r, 2 * r, [&](int x, int y, int length) { sum += x + y + length; });
        benchmark::DoNotOptimize(sum);
    };
    InTurn(
        state,
        [&] { walk([](int w, int h, auto run) { win16::gdi::raster::wholeQuarter(w, h, run); }); },
        {{"x_floating", [&] {
              walk([](int w, int h, auto run) { win16::gdi::raster::midpointQuarter(w, h, run); });
          }}});
}

// The default polar paper and the densest polar paper; for the threads,
// at 1080p and on an A4 page at 600 dpi.
constexpr int kPolar = 2, kDensePolar = kFirstDense + 4;

BENCHMARK(Lines)->Arg(kPolar)->Arg(kDensePolar)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(WideLines)->Arg(kPolar)->Arg(kDensePolar)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Outlines)->Arg(kPolar)->Arg(kDensePolar)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Alongside)
    ->ArgsProduct({{kPolar, kDensePolar}, {0, 2}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(InParts)
    ->ArgsProduct({{kPolar, kDensePolar}, {0, 2}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(OneBit)
    ->ArgsProduct({{kPolar, kDensePolar}, {0, 2}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK(Union)
    ->ArgsProduct({{kPolar, kDensePolar}, {0, 2}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK(Concentric)->Arg(0)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Walk)->Arg(0)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
