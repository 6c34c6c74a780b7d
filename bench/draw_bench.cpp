// DrawGraph into a 1920 x 1080 window-sized image and into the trace
// context, for the four default papers and one heavy polar setting.
#include "src/draw.h"
#include "src/global.h"
#include "win16/gdi/painter_dc.h"
#include "win16/gdi/trace_dc.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <functional>
#include <memory>

namespace {

using win16::gdi::PainterDc;
using win16::gdi::TraceDc;

void Paper(int kind) {
    SetBuiltinDefaults();
    switch (kind) {
    case 0: // linear lin-log
        break;
    case 1: // logarithmic lin-log
        Xlin = Ylin = 0;
        break;
    case 2: // linear polar
        LinLog = 0;
        break;
    case 3: // logarithmic polar
        LinLog = 0;
        Mlin = Rlin = 0;
        break;
    case 4: // heavy polar
        LinLog = 0;
        R_Major = R_Minor = M_Major = M_Minor = 200;
        break;
    }
}

const char *const kNames[] = {"linear-linlog", "log-linlog", "linear-polar", "log-polar",
                              "heavy-polar"};

void ToImage(benchmark::State &state) {
    Paper(static_cast<int>(state.range(0)));
    state.SetLabel(kNames[state.range(0)]);
    QImage image(1920, 1080, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        HDC hdc = win16::gdi::addDeviceContext(
            std::make_unique<PainterDc>(painter, QSize(1920, 1080), PainterDc::Surface::Raster));
        DrawGraph(hdc, 1920, 1080);
        DeleteDC(hdc);
    }
}

void ToTrace(benchmark::State &state) {
    Paper(static_cast<int>(state.range(0)));
    state.SetLabel(kNames[state.range(0)]);
    std::string out;
    for (auto _ : state) {
        out.clear();
        HDC hdc = win16::gdi::addDeviceContext(std::make_unique<TraceDc>(out, 1920, 1080));
        DrawGraph(hdc, 1920, 1080);
        DeleteDC(hdc);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["calls"] = static_cast<double>(std::count(out.begin(), out.end(), '\n'));
}

BENCHMARK(ToImage)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(ToTrace)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

} // namespace
