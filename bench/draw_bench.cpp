// Every paper at the sizes of a 1080p screen, a 4K screen and an A4 page at
// 600 dpi, three ways and its PNG alone:
//   Window  as the window paints it: a 32-bit surface cleared to white, the
//           strokes ruled on a second thread while DrawGraph draws;
//   Page    as the renderer rules a black-and-white PNG's page, one bit a
//           pixel, before it is encoded;
//   Render  the whole rulivane-render process writing the PNG;
//   Encode  the ruled page's PNG alone, deflated in parts on every
//           processor against on one thread.
// Each of the three is timed in turn with a clear of the same frame and
// with the default paper at the same size, and reports x_clear and
// x_default: the ratios of the medians (for Render, "clear" is the process
// ruling a blank paper). Also DrawGraph's own cost on a context that keeps
// nothing, the trace context, and the printer context's densest pages into
// a PDF.
#include "bench/bench_support.h"
#include "src/draw.h"
#include "src/global.h"
#include "tests/support/pdf_spool.h"
#include "tools/rulivane-render/picture/mono_image.h"
#include "tools/rulivane-render/picture/png_bytes.h"
#include "win16/gdi/painter_dc.h"
#include "win16/gdi/printer_dc.h"
#include "win16/gdi/trace_dc.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

extern char **environ;

namespace {

using namespace bench;
using win16::gdi::PainterDc;
using win16::gdi::PrinterDc;
using win16::gdi::PrintSpool;
using win16::gdi::TraceDc;

const Size &SizeOf(const benchmark::State &state) {
    return kSizes[state.range(1)];
}

std::string Label(const benchmark::State &state) {
    return Named(static_cast<int>(state.range(0)), SizeOf(state));
}

void Window(benchmark::State &state) {
    const Size &size = SizeOf(state);
    state.SetLabel(Label(state));
    QImage surface(size.width, size.height, QImage::Format_RGB32);
    auto paint = [&](int paper) {
        UsePaper(paper);
        PaintWindow(surface, size.dpi);
    };
    const int paper = static_cast<int>(state.range(0));
    InTurn(state, [&] { paint(paper); },
           {{"x_clear", [&] { surface.fill(Qt::white); }}, {"x_default", [&] { paint(0); }}});
}

void Page(benchmark::State &state) {
    const Size &size = SizeOf(state);
    state.SetLabel(Label(state));
    auto rule = [size](int paper) {
        UsePaper(paper);
        const QImage page = render::monoImage(size.width, size.height, size.dpi, [&](HDC hdc) {
            DrawGraph(hdc, static_cast<int16_t>(size.width), static_cast<int16_t>(size.height));
        });
        benchmark::DoNotOptimize(page.constBits());
    };
    const int paper = static_cast<int>(state.range(0));
    QImage blank(size.width, size.height, QImage::Format_Mono);
    InTurn(state, [&] { rule(paper); },
           {{"x_clear", [&] { blank.fill(0); }}, {"x_default", [&] { rule(0); }}});
}

// The ruled page encoded as the renderer's PNG, its rows deflated in parts
// on every processor, against the same rows deflated on one thread as they
// come (x_one_thread).
void Encode(benchmark::State &state) {
    const Size &size = SizeOf(state);
    state.SetLabel(Label(state));
    UsePaper(static_cast<int>(state.range(0)));
    const QImage page = render::monoImage(size.width, size.height, size.dpi, [&](HDC hdc) {
        DrawGraph(hdc, static_cast<int16_t>(size.width), static_cast<int16_t>(size.height));
    });
    const std::optional<pngrows::PalettePng> picture = render::palettePng(page);
    if (!picture) throw std::runtime_error("no PNG picture of the page");
    std::string png;
    auto inParts = [&] {
        png.clear();
        if (!render::appendPng(page, png)) throw std::runtime_error("cannot encode");
    };
    auto oneThread = [&] {
        png.clear();
        int y = 0;
        if (!pngrows::appendPng(
                *picture, [&] { return page.constScanLine(y++); }, png))
            throw std::runtime_error("cannot encode");
    };
    InTurn(state, inParts, {{"x_one_thread", oneThread}});
    state.counters["bytes"] = static_cast<double>(png.size());
}

// Runs the renderer on the settings in force and waits for it.
void Renderer(const Size &size) {
    std::vector<std::string> args = {RULIVANE_RENDER};
    if (size.dpi == 600)
        args.insert(args.end(), {"--paper", "A4", "--dpi", "600"});
    else
        args.insert(args.end(),
                    {"--size", std::to_string(size.width) + "x" + std::to_string(size.height)});
    for (const SETTING &s : Settings) {
        const int value = s.Flag ? *s.Flag : *s.Count;
        args.push_back("--set");
        args.push_back(std::string(s.Section) + "." + s.Key + "=" + std::to_string(value));
    }
    args.insert(args.end(), {"--format", "png", "-o", "/dev/null"});
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("cannot start the renderer");
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("the renderer failed");
}

void Render(benchmark::State &state) {
    const Size &size = SizeOf(state);
    state.SetLabel(Label(state));
    const int paper = static_cast<int>(state.range(0));
    auto render = [&](int p) {
        UsePaper(p);
        Renderer(size);
    };
    auto blank = [&] {
        SetBuiltinDefaults();
        // Nothing to rule in the window's sizes; paper to scale takes no
        // count of 0, so there one cell, its four sides.
        X_Major = Y_Major = size.dpi == 600 ? 1 : 0;
        X_Minor = Y_Minor = 1;
        Renderer(size);
    };
    InTurn(state, [&] { render(paper); }, {{"x_clear", blank}, {"x_default", [&] { render(0); }}});
}

// A context that keeps nothing: DrawGraph's own cost, its calls included.
class NullDc final : public win16::gdi::DeviceContext {
  protected:
    void line(POINT, POINT) override {}
    void drawEllipse(const RECT &) override {}
};

void ToNothing(benchmark::State &state) {
    UsePaper(static_cast<int>(state.range(0)));
    state.SetLabel(Label(state));
    const Size &size = SizeOf(state);
    for (auto _ : state) {
        HDC hdc = win16::gdi::addDeviceContext(std::make_unique<NullDc>());
        DrawGraph(hdc, static_cast<int16_t>(size.width), static_cast<int16_t>(size.height));
        DeleteDC(hdc);
    }
}

void ToTrace(benchmark::State &state) {
    UsePaper(static_cast<int>(state.range(0)));
    state.SetLabel(Label(state));
    const Size &size = SizeOf(state);
    std::string out;
    for (auto _ : state) {
        out.clear();
        HDC hdc =
            win16::gdi::addDeviceContext(std::make_unique<TraceDc>(out, size.width, size.height));
        DrawGraph(hdc, static_cast<int16_t>(size.width), static_cast<int16_t>(size.height));
        DeleteDC(hdc);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["calls"] = static_cast<double>(std::count(out.begin(), out.end(), '\n'));
}

void PrintPdf(benchmark::State &state) {
    UsePaper(static_cast<int>(state.range(0)));
    state.SetLabel(Papers()[static_cast<std::size_t>(state.range(0))].name);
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

// Every paper at every size.
void EveryPaper(benchmark::internal::Benchmark *b) {
    b->ArgNames({"paper", "size"});
    for (int size = 0; size < static_cast<int>(std::size(kSizes)); ++size)
        for (int paper = 0; paper < static_cast<int>(Papers().size()); ++paper)
            b->Args({paper, size});
}

BENCHMARK(Window)->Apply(EveryPaper)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Page)->Apply(EveryPaper)->UseManualTime()->Unit(benchmark::kMillisecond);
// The renderer: every paper at the window's sizes; to scale on A4, the
// papers it takes there (it refuses 32767 lines, each wider than the gap
// between them).
void RenderedPapers(benchmark::internal::Benchmark *b) {
    b->ArgNames({"paper", "size"});
    for (int size = 0; size < static_cast<int>(std::size(kSizes)); ++size)
        for (int paper = 0; paper < static_cast<int>(Papers().size()); ++paper)
            if (kSizes[size].dpi != 600 || paper < kFirstDense) b->Args({paper, size});
}

BENCHMARK(Render)
    ->Apply(RenderedPapers)
    ->UseManualTime()
    ->Iterations(7)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Encode)
    ->ArgNames({"paper", "size"})
    ->ArgsProduct({{0, 2, kFirstDense + 4}, {1, 2}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(ToNothing)->Apply(EveryPaper)->Unit(benchmark::kMillisecond);
BENCHMARK(ToTrace)->Apply(EveryPaper)->Unit(benchmark::kMillisecond);
BENCHMARK(PrintPdf)
    ->Arg(2)
    ->Arg(kFirstDense + 4)
    ->Arg(kFirstDense + 7)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

} // namespace
