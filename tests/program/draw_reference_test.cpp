// DrawGraph computes less than it did (it keeps the steps of a logarithmic
// cycle and the angles that land on a rim pixel) but must make the very
// same calls. The drawing as it was is kept here, word for word, and the
// two traces are compared over many random settings and sizes.
#include "src/draw.h"
#include "src/global.h"
#include "win16/gdi/trace_dc.h"

#include <gtest/gtest.h>

#include <math.h>

#include <memory>
#include <random>
#include <sstream>
#include <string>

namespace reference {

// ---------------------------------------------------------------- the drawing as it was
constexpr double TWOPI = 6.283185307179586;

// In a dense family, the next stroke worth drawing after stroke j: the first
// whose Key differs from j's, else the last stroke (always drawn: the next
// major stroke stands on it), else last + 1 to end the loop. Keys change in
// runs, so the search gallops ahead and then halves.
template <class KEY> static long NextStroke(long j, long last, KEY Key) {
    if (j >= last) return last + 1;
    auto k = Key(j);
    long lo = j, step = 1;
    while (lo + step < last && Key(lo + step) == k) {
        lo += step;
        step *= 2;
    }
    long hi = lo + step < last ? lo + step : last;
    if (Key(hi) == k) return last;
    while (hi - lo > 1) {
        long mid = lo + (hi - lo) / 2;
        if (Key(mid) == k)
            lo = mid;
        else
            hi = mid;
    }
    return hi;
}

#define NEXT(j, last, key) (dense ? NextStroke(j, last, key) : (j) + 1)

// One axis of lin-log paper: majors + 1 major lines; after each but the
// last, the minors of its division or cycle at Position(base, j) for
// j = 0 .. minors - 1, base being the major line before them. The next
// major line stands where the last minor fell.
template <class POSITION, class STROKE>
static void RuleAxis(HDC hdc, HPEN hpen, HPEN hPen, long majors, long minors, int16_t start,
                     POSITION Position, STROKE Stroke) {
    int16_t pos = start;
    int dense = (double)majors * minors > DenseStrokes;
    for (long i = 0;; i++) {
        SelectObject(hdc, hpen);
        Stroke(pos);
        SelectObject(hdc, hPen);
        if (i == majors) break;
        int16_t base = pos;
        auto key = [&](long k) { return Position(base, k); };
        for (long j = 0; j < minors; j = NEXT(j, minors - 1, key)) {
            pos = Position(base, j);
            Stroke(pos);
        }
    }
}

static void DrawLinLog(HDC hdc, HPEN hpen, HPEN hPen, int16_t cxClient, int16_t cyClient) {
    double xLittle = 0, yLittle = 0, xBig = 0, yBig = 0;
    int16_t xMargin = 0, yMargin = 0;
    int yRuled, xRuled;

    // Steps and margins: the vertical axis first.
    if (Ylin) {
        DWORD N = (DWORD)Y_Major * Y_Minor;
        yRuled = N != 0;
        if (yRuled) {
            yLittle = (WORD)cyClient / N;
            yMargin = (int16_t)((cyClient - N * yLittle) / 2.0);
        }
    } else {
        yRuled = Y_Cycles != 0 && Y_CycleDivisions >= 2;
        if (yRuled) {
            yBig = (WORD)cyClient / Y_Cycles;
            yMargin = (int16_t)((cyClient - Y_Cycles * yBig) / 2.0);
        }
    }
    if (Xlin) {
        DWORD N = (DWORD)X_Major * X_Minor;
        xRuled = N != 0;
        if (xRuled) {
            xLittle = (WORD)cxClient / N;
            xMargin = (int16_t)((cxClient - X_Major * xLittle * X_Minor) / 2.0);
        }
    } else {
        xRuled = X_Cycles != 0 && X_CycleDivisions >= 2;
        if (xRuled) {
            xBig = (WORD)cxClient / X_Cycles;
            xMargin = (int16_t)((cxClient - X_Cycles * xBig) / 2.0);
        }
    }

    // Vertical lines, left to right, each from its bottom end to its top end.
    auto vertical = [&](int16_t x) {
        MoveTo(hdc, x, cyClient - yMargin);
        LineTo(hdc, x, yMargin);
    };
    if (xRuled && Xlin)
        RuleAxis(
            hdc, hpen, hPen, X_Major, X_Minor, xMargin,
            [&](int16_t base, long j) { return (int16_t)(base + (j + 1) * xLittle); }, vertical);
    else if (xRuled)
        RuleAxis(
            hdc, hpen, hPen, X_Cycles, X_CycleDivisions, xMargin,
            [&](int16_t base, long j) {
                return (int16_t)(base + xBig * log10(1.0 + 9.0 * j / (WORD)(X_CycleDivisions - 1)));
            },
            vertical);

    // Horizontal lines, bottom to top, each from its left end to its right end.
    auto horizontal = [&](int16_t y) {
        MoveTo(hdc, xMargin, y);
        LineTo(hdc, cxClient - xMargin, y);
    };
    if (yRuled && Ylin)
        RuleAxis(
            hdc, hpen, hPen, Y_Major, Y_Minor, cyClient - yMargin,
            [&](int16_t base, long j) { return (int16_t)(base - (j + 1) * yLittle); }, horizontal);
    else if (yRuled)
        RuleAxis(
            hdc, hpen, hPen, Y_Cycles, Y_CycleDivisions, cyClient - yMargin,
            [&](int16_t base, long j) {
                return (int16_t)(base - yBig * log10(1.0 + 9.0 * j / (WORD)(Y_CycleDivisions - 1)));
            },
            horizontal);
}

// The point of the rim at angle theta (clockwise on the surface from the
// direction to the right), the sum with the centre truncated toward zero.
static POINT Rim(POINT center, int16_t radius, double theta) {
    POINT p;
    p.x = (int16_t)(radius * cos(theta) + center.x);
    p.y = (int16_t)(radius * sin(theta) + center.y);
    return p;
}

static DWORD PointKey(POINT p) {
    return (DWORD)(WORD)p.x << 16 | (WORD)p.y;
}

static void Radial(HDC hdc, POINT rim, POINT center) {
    MoveTo(hdc, rim.x, rim.y);
    LineTo(hdc, center.x, center.y);
}

static void Circle(HDC hdc, POINT center, int16_t h) {
    Ellipse(hdc, center.x - h, center.y - h, center.x + h, center.y + h);
}

static void DrawPolar(HDC hdc, HPEN hpen, HPEN hPen, int16_t cxClient, int16_t cyClient) {
    POINT center;
    int16_t radius;
    int dense;

    center.x = cxClient / 2;
    center.y = cyClient / 2;
    radius = cxClient < cyClient ? center.x : center.y;
    SelectObject(hdc, GetStockObject(NULL_BRUSH));

    if (Mlin && M_Major != 0 && M_Minor != 0) {
        // Linear circles: M_Major + 1 major, M_Minor - 1 minor between each two.
        DWORD MM = (DWORD)M_Major * M_Minor;
        dense = (double)M_Major * (M_Minor - 1) > DenseStrokes;
        for (long i = 0;; i++) {
            int16_t a = (int16_t)((DWORD)i * radius / M_Major);
            SelectObject(hdc, hpen);
            Circle(hdc, center, a);
            SelectObject(hdc, hPen);
            if (i == M_Major) break;
            auto b = [&](long j) { return (int16_t)((DWORD)j * radius / MM + (DWORD)a); };
            for (long j = 1; j <= M_Minor - 1; j = NEXT(j, M_Minor - 1, b))
                Circle(hdc, center, b(j));
        }
    } else if (!Mlin && M_Cycles != 0 && M_CycleDivisions >= 2) {
        // Logarithmic circles: M_Cycles cycles of mBig, M_CycleDivisions each.
        double mBig = radius / M_Cycles;
        double radix = 0.0, base = 0.0;
        RECT r = {center.x, center.y, center.x, center.y};
        dense = (double)M_Cycles * M_CycleDivisions > DenseStrokes;
        auto Radix = [&](long j) {
            return log10(1.0 + j * 9.0 / (WORD)(M_CycleDivisions - 1)) * mBig + base;
        };
        auto Box = [&](double v) {
            return RECT{(int16_t)(center.x - v), (int16_t)(center.y - v), (int16_t)(center.x + v),
                        (int16_t)(center.y + v)};
        };
        auto key = [&](long j) {
            RECT k = Box(Radix(j));
            return (uint64_t)(WORD)k.left << 48 | (uint64_t)(WORD)k.top << 32 |
                   (uint64_t)(WORD)k.right << 16 | (WORD)k.bottom;
        };
        for (long i = 0;; i++) {
            SelectObject(hdc, hpen);
            Ellipse(hdc, r.left, r.top, r.right, r.bottom);
            SelectObject(hdc, hPen);
            if (i == M_Cycles) break;
            base = radix;
            for (long j = 0; j < M_CycleDivisions; j = NEXT(j, M_CycleDivisions - 1, key)) {
                radix = Radix(j);
                r = Box(radix);
                Ellipse(hdc, r.left, r.top, r.right, r.bottom);
            }
        }
    }

    if (Rlin && R_Major != 0 && R_Minor != 0) {
        // Linear radials: R_Major major, R_Minor - 1 minor after each.
        double rBig = TWOPI / R_Major;
        double rLittle = rBig / R_Minor;
        dense = (double)R_Major * (R_Minor - 1) > DenseStrokes;
        for (long i = 0; i < R_Major; i++) {
            SelectObject(hdc, hpen);
            Radial(hdc, Rim(center, radius, i * rBig), center);
            SelectObject(hdc, hPen);
            auto key = [&](long j) {
                return PointKey(Rim(center, radius, i * rBig + j * rLittle));
            };
            for (long j = 1; j <= R_Minor - 1; j = NEXT(j, R_Minor - 1, key))
                Radial(hdc, Rim(center, radius, i * rBig + j * rLittle), center);
        }
    } else if (!Rlin && R_Cycles != 0 && R_CycleDivisions >= 2) {
        // Logarithmic radials: counting the cycles down from the full turn,
        // each cycle's minors running back from its major radial.
        double rBig = TWOPI / R_Cycles;
        double radix = 0.0, base = 0.0;
        dense = (double)R_Cycles * (R_CycleDivisions - 1) > DenseStrokes;
        auto Radix = [&](long j) {
            return base - log10(1.0 + j * 9.0 / (WORD)(R_CycleDivisions - 1)) * rBig;
        };
        auto key = [&](long j) { return PointKey(Rim(center, radius, Radix(j))); };
        for (long i = R_Cycles;; i--) {
            SelectObject(hdc, hpen);
            Radial(hdc, Rim(center, radius, i * rBig), center);
            SelectObject(hdc, hPen);
            if (i == 0) break;
            base = radix;
            for (long j = 1; j <= R_CycleDivisions - 1; j = NEXT(j, R_CycleDivisions - 1, key)) {
                radix = Radix(j);
                Radial(hdc, Rim(center, radius, radix), center);
            }
        }
    }
}

void ReferenceDrawGraph(HDC hdc, int16_t cxClient, int16_t cyClient) {
    HPEN hpen, hPen;

    if (cxClient < 0 || cyClient < 0) return;
    hpen = CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
    hPen = GetStockObject(BLACK_PEN);
    if (LinLog)
        DrawLinLog(hdc, hpen, hPen, cxClient, cyClient);
    else
        DrawPolar(hdc, hpen, hPen, cxClient, cyClient);
    DeleteObject(hpen);
}

#undef NEXT

} // namespace reference

namespace {

using win16::gdi::TraceDc;

std::string Trace(void (*draw)(HDC, int16_t, int16_t), int w, int h) {
    std::string out;
    HDC hdc = win16::gdi::addDeviceContext(std::make_unique<TraceDc>(out, w, h));
    draw(hdc, static_cast<int16_t>(w), static_cast<int16_t>(h));
    DeleteDC(hdc);
    return out;
}

// The settings and size of a case, to say which one failed.
std::string Describe(int w, int h) {
    std::ostringstream s;
    s << w << "x" << h << " DenseStrokes=" << DenseStrokes << " LinLog=" << LinLog;
    if (LinLog)
        s << " Xlin=" << Xlin << " X " << X_Major << "/" << X_Minor << " cycles " << X_Cycles << "/"
          << X_CycleDivisions << " Ylin=" << Ylin << " Y " << Y_Major << "/" << Y_Minor
          << " cycles " << Y_Cycles << "/" << Y_CycleDivisions;
    else
        s << " Mlin=" << Mlin << " M " << M_Major << "/" << M_Minor << " cycles " << M_Cycles << "/"
          << M_CycleDivisions << " Rlin=" << Rlin << " R " << R_Major << "/" << R_Minor
          << " cycles " << R_Cycles << "/" << R_CycleDivisions;
    return s.str();
}

// The first line where two traces part, with its number.
std::string FirstDifference(const std::string &a, const std::string &b) {
    std::size_t at = 0, line = 1;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        if (a[at++] == '\n') ++line;
    auto lineAt = [&](const std::string &s) {
        const std::size_t start = s.rfind('\n', at == 0 ? 0 : at - 1);
        const std::size_t from = start == std::string::npos || at == 0 ? 0 : start + 1;
        return s.substr(from, s.find('\n', from) - from);
    };
    return "line " + std::to_string(line) + ": \"" + lineAt(a) + "\" was \"" + lineAt(b) + "\"";
}

void ExpectSameTrace(int w, int h) {
    const std::string now = Trace(DrawGraph, w, h);
    const std::string was = Trace(reference::ReferenceDrawGraph, w, h);
    if (now != was) ADD_FAILURE() << Describe(w, h) << "\n" << FirstDifference(now, was);
}

class SameCalls : public ::testing::Test {
  protected:
    void TearDown() override {
        SetBuiltinDefaults();
        DenseStrokes = 1000000L;
    }
};

// Every count at 32767 for each kind of paper, at the sizes of screens and
// pages and the largest the coordinates allow.
TEST_F(SameCalls, DensestPapersAtScreenAndPageSizes) {
    const int sizes[][2] = {{1, 1}, {1920, 1080}, {3840, 2160}, {4960, 7015}, {32767, 32767}};
    for (int kind = 0; kind < 8; ++kind) {
        SetBuiltinDefaults();
        LinLog = kind < 4;
        Xlin = Mlin = (kind & 1) != 0;
        Ylin = Rlin = (kind & 2) != 0;
        for (WORD *count : {&X_Major, &X_Minor, &X_Cycles, &X_CycleDivisions, &Y_Major, &Y_Minor,
                            &Y_Cycles, &Y_CycleDivisions, &M_Major, &M_Minor, &M_Cycles,
                            &M_CycleDivisions, &R_Major, &R_Minor, &R_Cycles, &R_CycleDivisions})
            *count = 32767;
        for (const auto &size : sizes)
            ExpectSameTrace(size[0], size[1]);
    }
}

// Random settings and sizes: counts small, middling and up to 32767, now
// and then at the edges of their range; the dense way of drawing is also
// taken at low counts, by lowering its threshold.
TEST_F(SameCalls, RandomSettingsAndSizes) {
    std::mt19937 random(20261213);
    auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    auto count = [&]() -> WORD {
        switch (below(8)) {
        case 0:
            return static_cast<WORD>(below(4)); // 0 .. 3: the edges
        case 1:
        case 2:
            return static_cast<WORD>(1 + below(20));
        case 3:
        case 4:
            return static_cast<WORD>(1 + below(400));
        case 5:
            return 32767;
        default:
            return static_cast<WORD>(1 + below(32767));
        }
    };
    auto side = [&]() {
        switch (below(4)) {
        case 0:
            return below(40);
        case 1:
            return below(32768);
        default:
            return below(4000);
        }
    };
    for (int i = 0; i < 400; ++i) {
        SetBuiltinDefaults();
        LinLog = below(2);
        Xlin = below(2), Ylin = below(2), Mlin = below(2), Rlin = below(2);
        for (WORD *c : {&X_Major, &X_Minor, &X_Cycles, &X_CycleDivisions, &Y_Major, &Y_Minor,
                        &Y_Cycles, &Y_CycleDivisions, &M_Major, &M_Minor, &M_Cycles,
                        &M_CycleDivisions, &R_Major, &R_Minor, &R_Cycles, &R_CycleDivisions})
            *c = count();
        const long thresholds[] = {1000000L, 1000000L, 5000, 100, 0};
        DenseStrokes = thresholds[below(5)];
        ExpectSameTrace(side(), side());
    }
}

} // namespace
