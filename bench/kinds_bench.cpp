// The engine's kinds in the window, at the size of a 4K screen:
//   KindWindow   the window's paint of each kind as it repaints: the kept
//                sheet ruled to fit and put on the DC band by band, the
//                desk around it;
//   KindChanged  the same paint just after the kind's values changed, the
//                sheet made anew first (OK in its dialog);
//   Preview      the dialog's preview redrawn as a field changes: the sheet
//                made of the values and painted into the preview's 300 x
//                400 pixels.
// Each is timed in turn with the lin-log paper's paint of the same 4K
// window (the window's own paper, through DrawGraph), and reports
// x_linlog: the ratio of the medians.
#include "bench/bench_support.h"
#include "src/global.h"
#include "src/kinds.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <memory>

namespace {

using namespace bench;

// Text in a sheet is ruled with Qt's fonts: an application to have them.
void NeedFonts() {
    static std::unique_ptr<QGuiApplication> application = [] {
        static int argc = 1;
        static char name[] = "rulivane-bench";
        static char *argv[] = {name, nullptr};
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return QGuiApplication::instance() ? nullptr
                                           : std::make_unique<QGuiApplication>(argc, argv);
    }();
}

const Size &k4K = kSizes[1];

// Paints a sheet into an image as the window's paint does: a DC ruling
// alongside, the sheet on its desk covering it all (the window erases
// nothing first for a kind, where its own paper is erased to white).
void PaintSheet(QImage &surface, const paper::Sheet *sheet, int samples = 1) {
    QPainter painter(&surface);
    auto dc = std::make_unique<win16::gdi::PainterDc>(painter, surface.size(),
                                                      win16::gdi::PainterDc::Surface::Raster);
    dc->ruleAlongside();
    HDC hdc = win16::gdi::addDeviceContext(std::move(dc));
    DrawPaper(hdc, static_cast<int16_t>(surface.width()), static_cast<int16_t>(surface.height()),
              sheet, samples);
    DeleteDC(hdc);
}

paper::Sheet DefaultSheet(int16_t kind) {
    const paper::Values values = KindDefaults(kind);
    const paper::SheetSize size = KindSheetSize(values);
    return KindSheet(kind, values, size.width, size.height);
}

// The window's own lin-log paper, its built-in settings, at 4K.
std::function<void()> LinLogPaint(QImage &surface) {
    return [&surface] {
        UsePaper(0);
        PaintWindow(surface, k4K.dpi);
    };
}

void KindWindow(benchmark::State &state) {
    NeedFonts();
    const auto kind = static_cast<int16_t>(state.range(0));
    state.SetLabel(KindOf(kind).name + ", 4K");
    const paper::Sheet sheet = DefaultSheet(kind);
    QImage surface(k4K.width, k4K.height, QImage::Format_RGB32);
    InTurn(state, [&] { PaintSheet(surface, &sheet); }, {{"x_linlog", LinLogPaint(surface)}});
}

void KindChanged(benchmark::State &state) {
    NeedFonts();
    const auto kind = static_cast<int16_t>(state.range(0));
    state.SetLabel(KindOf(kind).name + ", 4K");
    QImage surface(k4K.width, k4K.height, QImage::Format_RGB32);
    InTurn(state,
           [&] {
               const paper::Sheet sheet = DefaultSheet(kind);
               PaintSheet(surface, &sheet);
           },
           {{"x_linlog", LinLogPaint(surface)}});
}

void Preview(benchmark::State &state) {
    NeedFonts();
    const auto kind = static_cast<int16_t>(state.range(0));
    state.SetLabel(KindOf(kind).name + ", 300x400");
    QImage preview(300, 400, QImage::Format_RGB32);
    QImage window(k4K.width, k4K.height, QImage::Format_RGB32);
    InTurn(state,
           [&] {
               const paper::Sheet sheet = DefaultSheet(kind);
               PaintSheet(preview, &sheet, PREVIEWSAMPLES);
           },
           {{"x_linlog", LinLogPaint(window)}});
}

void EveryKind(benchmark::internal::Benchmark *b) {
    for (int16_t i = 0; i < KindCount(); ++i)
        b->Arg(i);
}

} // namespace

BENCHMARK(KindWindow)->Apply(EveryKind)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(KindChanged)->Apply(EveryKind)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Preview)->Apply(EveryKind)->UseManualTime()->Unit(benchmark::kMillisecond);
