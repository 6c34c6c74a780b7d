// DrawGraph into a 1920 x 1080 window-sized image (ruled on the calling
// thread, and alongside as the window rules it), into a context that keeps
// nothing (DrawGraph's own cost) and into the trace context, for the
// default papers and the densest settings the dialogs accept; and the
// printer context's page of the densest polar paper at 600 dpi into a PDF.
// Each paper into an image is also given as a ratio to clearing the same
// image (x_clear), measured in the same run.
#include "src/draw.h"
#include "src/global.h"
#include "tests/support/pdf_spool.h"
#include "win16/gdi/painter_dc.h"
#include "win16/gdi/printer_dc.h"
#include "win16/gdi/trace_dc.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace {

using win16::gdi::PainterDc;
using win16::gdi::PrinterDc;
using win16::gdi::PrintSpool;
using win16::gdi::TraceDc;
using Clock = std::chrono::steady_clock;

constexpr WORD kMost = 32767; // the largest count the dialogs accept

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
    case 5: // linear lin-log, every count at its largest
        X_Major = X_Minor = Y_Major = Y_Minor = kMost;
        break;
    case 6: // logarithmic lin-log, every count at its largest
        Xlin = Ylin = 0;
        X_Cycles = X_CycleDivisions = Y_Cycles = Y_CycleDivisions = kMost;
        break;
    case 7: // linear polar, every count at its largest
        LinLog = 0;
        R_Major = R_Minor = M_Major = M_Minor = kMost;
        break;
    case 8: // logarithmic polar, every count at its largest
        LinLog = 0;
        Mlin = Rlin = 0;
        R_Cycles = R_CycleDivisions = M_Cycles = M_CycleDivisions = kMost;
        break;
    }
}

const char *const kNames[] = {"linear-linlog",    "log-linlog",         "linear-polar",
                              "log-polar",        "heavy-polar",        "linear-linlog-32767",
                              "log-linlog-32767", "linear-polar-32767", "log-polar-32767"};

// Seconds to clear a 1920 x 1080 image: the best of many tries.
double ClearSeconds() {
    static const double seconds = [] {
        QImage image(1920, 1080, QImage::Format_RGB32);
        double best = 1e9;
        for (int i = 0; i < 200; ++i) {
            const auto start = Clock::now();
            image.fill(Qt::white);
            benchmark::DoNotOptimize(image.constBits());
            best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
        }
        return best;
    }();
    return seconds;
}

void Clear(benchmark::State &state) {
    QImage image(1920, 1080, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        benchmark::DoNotOptimize(image.constBits());
    }
}

// Second argument 1: as the window paints, the strokes ruled on a second
// thread while DrawGraph draws; 0: ruled on the calling thread.
void ToImage(benchmark::State &state) {
    Paper(static_cast<int>(state.range(0)));
    const bool alongside = state.range(1) != 0;
    state.SetLabel(std::string(kNames[state.range(0)]) + (alongside ? ", ruled alongside" : ""));
    QImage image(1920, 1080, QImage::Format_RGB32);
    const double clear = ClearSeconds();
    double seconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        image.fill(Qt::white);
        QPainter painter(&image);
        auto dc =
            std::make_unique<PainterDc>(painter, QSize(1920, 1080), PainterDc::Surface::Raster);
        if (alongside) dc->ruleAlongside();
        HDC hdc = win16::gdi::addDeviceContext(std::move(dc));
        DrawGraph(hdc, 1920, 1080);
        DeleteDC(hdc);
        painter.end();
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    state.counters["x_clear"] =
        benchmark::Counter(seconds / clear, benchmark::Counter::kAvgIterations);
}

// A context that keeps nothing: DrawGraph's own cost, its calls included.
class NullDc final : public win16::gdi::DeviceContext {
  protected:
    void line(POINT, POINT) override {}
    void drawEllipse(const RECT &) override {}
};

void ToNothing(benchmark::State &state) {
    Paper(static_cast<int>(state.range(0)));
    state.SetLabel(kNames[state.range(0)]);
    const int w = static_cast<int>(state.range(1)), h = static_cast<int>(state.range(2));
    for (auto _ : state) {
        HDC hdc = win16::gdi::addDeviceContext(std::make_unique<NullDc>());
        DrawGraph(hdc, static_cast<int16_t>(w), static_cast<int16_t>(h));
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

void PrintPdf(benchmark::State &state) {
    Paper(static_cast<int>(state.range(0)));
    state.SetLabel(kNames[state.range(0)]);
    QByteArray pdf;
    for (auto _ : state) {
        pdf.clear();
        HDC hdc = win16::gdi::addDeviceContext(std::make_unique<PrinterDc>(
            std::make_unique<PdfSpool>(pdf, QSize(4960, 7015), 600, QSize(210, 297))));
        Escape(hdc, STARTDOC, 5, "bench", nullptr);
        DrawGraph(hdc, 4960, 7015);
        Escape(hdc, NEWFRAME, 0, nullptr, nullptr);
        Escape(hdc, ENDDOC, 0, nullptr, nullptr);
        DeleteDC(hdc);
    }
    state.counters["bytes"] = static_cast<double>(pdf.size());
}

BENCHMARK(Clear)->Unit(benchmark::kMillisecond);
BENCHMARK(ToImage)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 8, 1), {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(ToNothing)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 8, 1), {1920}, {1080}})
    ->Args({7, 4960, 7015})
    ->Args({8, 4960, 7015})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(ToTrace)->DenseRange(0, 8)->Unit(benchmark::kMillisecond);
BENCHMARK(PrintPdf)->Arg(2)->Arg(7)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
