// What the benchmarks share: the papers (the built-in defaults and every
// count the dialogs accept at its largest, for each kind of paper), the
// sizes of a screen and a page, and timing two or more things in turn in
// each iteration, so that a busy machine slows them alike and their ratio
// holds.
#pragma once

#include "src/draw.h"
#include "src/global.h"
#include "win16/gdi/painter_dc.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace bench {

struct Paper {
    std::string name;
    std::function<void()> set; // from the built-in defaults
};

// The largest count the dialogs accept.
constexpr WORD kMost = 32767;

inline void EveryCount(WORD n) {
    for (WORD *count : {&X_Major, &X_Minor, &X_Cycles, &X_CycleDivisions, &Y_Major, &Y_Minor,
                        &Y_Cycles, &Y_CycleDivisions, &M_Major, &M_Minor, &M_Cycles,
                        &M_CycleDivisions, &R_Major, &R_Minor, &R_Cycles, &R_CycleDivisions})
        *count = n;
}

// Paper 0 is the default paper; from kFirstDense on, every count is 32767.
constexpr int kFirstDense = 4;
inline const std::vector<Paper> &Papers() {
    static const std::vector<Paper> papers = [] {
        std::vector<Paper> p = {
            {"lin-log", [] {}},
            {"log lin-log", [] { Xlin = Ylin = 0; }},
            {"polar", [] { LinLog = 0; }},
            {"log polar", [] { LinLog = 0, Mlin = Rlin = 0; }},
        };
        // Each axis or family linear or logarithmic.
        const char *const kinds[] = {"lin/lin", "lin/log", "log/lin", "log/log"};
        for (int polar = 0; polar < 2; ++polar)
            for (int kind = 0; kind < 4; ++kind)
                p.push_back({std::string(polar ? "polar " : "lin-log ") + kinds[kind] + " 32767",
                             [polar, kind] {
                                 LinLog = !polar;
                                 Xlin = Mlin = kind < 2;
                                 Ylin = Rlin = kind % 2 == 0;
                                 EveryCount(kMost);
                             }});
        return p;
    }();
    return papers;
}

inline void UsePaper(int paper) {
    SetBuiltinDefaults();
    Papers()[static_cast<std::size_t>(paper)].set();
    // Each flag's twin as the dialogs leave it: the renderer is given both,
    // and the later one of a pair decides.
    Polar = !LinLog, Xlog = !Xlin, Ylog = !Ylin, Rlog = !Rlin, Mlog = !Mlin;
}

struct Size {
    const char *name;
    int width, height, dpi;
};

inline const Size kSizes[] = {
    {"1080p", 1920, 1080, 96},
    {"4K", 3840, 2160, 96},
    {"A4 600 dpi", 4960, 7015, 600},
};

inline std::string Named(int paper, const Size &size) {
    return Papers()[static_cast<std::size_t>(paper)].name + ", " + size.name;
}

// The window's paint of the settings in force: its surface cleared to white
// and the paper ruled, on a second thread while DrawGraph draws where
// `alongside`, as the window does.
inline void PaintWindow(QImage &surface, int dpi, bool alongside = true) {
    surface.fill(Qt::white);
    QPainter painter(&surface);
    auto dc = std::make_unique<win16::gdi::PainterDc>(painter, surface.size(),
                                                      win16::gdi::PainterDc::Surface::Raster, dpi);
    if (alongside) dc->ruleAlongside();
    HDC hdc = win16::gdi::addDeviceContext(std::move(dc));
    DrawGraph(hdc, static_cast<int16_t>(surface.width()), static_cast<int16_t>(surface.height()));
    DeleteDC(hdc);
}

inline double Seconds(const std::function<void()> &f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Times `measured` and each of `others` in turn in every iteration; the
// benchmark's time is the measured one's, and a counter named after each
// other gives the ratio of the medians, measured / other.
inline void InTurn(benchmark::State &state, const std::function<void()> &measured,
                   const std::vector<std::pair<std::string, std::function<void()>>> &others) {
    std::vector<double> own;
    std::vector<std::vector<double>> their(others.size());
    for (auto _ : state) {
        for (std::size_t i = 0; i < others.size(); ++i)
            their[i].push_back(Seconds(others[i].second));
        own.push_back(Seconds(measured));
        state.SetIterationTime(own.back());
    }
    state.counters["median_ms"] = Median(own) * 1e3;
    for (std::size_t i = 0; i < others.size(); ++i)
        state.counters[others[i].first] = Median(own) / Median(their[i]);
}

} // namespace bench
