// DrawGraph: rules lin-log or polar paper for the current settings so that
// it fills an area of cxClient x cyClient device units from the origin.
//
// Every line is one MoveTo and one LineTo; major lines and circles use a
// 2-pixel black pen, minor ones the stock black pen. Positions are worked
// out as doubles and truncated toward zero, never rounded.
//
// Settings the arithmetic cannot use draw nothing of their own family and
// never divide by zero: a count of 0, fewer than 2 divisions per cycle.
// A negative size draws nothing at all. A linear axis whose major x minor
// product exceeds 16 bits takes the whole product, so its lines all fall on
// one position, as for any area smaller than its count.
//
// A family of more than DenseStrokes minor strokes (the dialogs accept
// counts up to 32767, so a cycle count times its divisions can reach 10^9)
// is drawn in runs: of the consecutive strokes that land on the same place
// only the first and the last of its division are drawn. All lines are
// black, so the picture is the same; only the count of calls differs.
//
// What is worked out once serves again: the steps of a logarithmic cycle
// are the same in every cycle, and a rim point holds for the angles near it
// that land on the same pixel. The calls are those of the full arithmetic.
#include "draw.h"

#include "global.h"

#include <math.h>

#include <vector>

#define TWOPI 6.283185307179586

long DenseStrokes = 1000000L;

// In a dense family, the next stroke worth drawing after stroke j: the first
// whose Key differs from j's, else the last stroke (always drawn: the next
// major stroke stands on it), else last + 1 to end the loop. Keys change in
// runs, so the search gallops ahead and then halves. Where Through(j, last)
// knows that every stroke from j to last has j's key, the search would
// find no other, and is not made.
template <class KEY, class THROUGH>
static long NextStroke(long j, long last, KEY Key, THROUGH Through) {
    if (j >= last) return last + 1;
    if (Through(j, last)) return last;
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

#define NEXT(j, last, key, through) (dense ? NextStroke(j, last, key, through) : (j) + 1)

// Every position and angle below moves one way as j grows, so keys made of
// them are the same from a to b when they are the same at a and at b.
// (The steps of a logarithmic cycle grow by more than 1e-6 at each j, far
// more than log10 rounds.)
template <class KEY> static auto SameEnds(KEY Key) {
    return [Key](long a, long b) { return Key(a) == Key(b); };
}

// The steps of a logarithmic cycle of `divisions`, log10(1 + 9 j /
// (divisions - 1)) for j = 0 .. divisions - 1: each worked out when first
// asked for and kept for the other cycles (negative until then).
struct LOGSTEPS {
    WORD divisions;
    std::vector<double> step;
};

static LOGSTEPS LogSteps(WORD divisions) {
    return LOGSTEPS{divisions, std::vector<double>(divisions, -1.0)};
}

static double LogStep(LOGSTEPS &steps, long j) {
    double &s = steps.step[j];
    if (s < 0) s = log10(1.0 + j * 9.0 / (WORD)(steps.divisions - 1));
    return s;
}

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
        for (long j = 0; j < minors; j = NEXT(j, minors - 1, key, SameEnds(key))) {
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
    else if (xRuled) {
        LOGSTEPS steps = LogSteps(X_CycleDivisions);
        RuleAxis(
            hdc, hpen, hPen, X_Cycles, X_CycleDivisions, xMargin,
            [&](int16_t base, long j) { return (int16_t)(base + xBig * LogStep(steps, j)); },
            vertical);
    }

    // Horizontal lines, bottom to top, each from its left end to its right end.
    auto horizontal = [&](int16_t y) {
        MoveTo(hdc, xMargin, y);
        LineTo(hdc, cxClient - xMargin, y);
    };
    if (yRuled && Ylin)
        RuleAxis(
            hdc, hpen, hPen, Y_Major, Y_Minor, cyClient - yMargin,
            [&](int16_t base, long j) { return (int16_t)(base - (j + 1) * yLittle); }, horizontal);
    else if (yRuled) {
        LOGSTEPS steps = LogSteps(Y_CycleDivisions);
        RuleAxis(
            hdc, hpen, hPen, Y_Cycles, Y_CycleDivisions, cyClient - yMargin,
            [&](int16_t base, long j) { return (int16_t)(base - yBig * LogStep(steps, j)); },
            horizontal);
    }
}

// A margin, in device units, far wider than sin and cos round at any size.
#define MARGIN 1e-9

// How far, in radians, a coordinate of the rim can turn before it reaches
// an edge `d` units away, moving toward it at `w` units a radian now
// (negative: away) and speeding up by at most `radius` units a radian per
// radian: the root of w t + radius t^2 / 2 = d. Turning ahead it moves at
// w, turning back at -w; both roots share one square root.
static void Toward(double w, double d, int16_t radius, double *ahead, double *back) {
    d -= MARGIN;
    if (d <= 0) {
        *ahead = *back = 0;
        return;
    }
    double root = sqrt(w * w + 2 * radius * d);
    *ahead = 2 * d / (w + root);
    *back = 2 * d / (-w + root);
}

// The least of four turns.
static double Least(const double turn[4]) {
    double least = turn[0];
    for (int k = 1; k < 4; k++)
        if (turn[k] < least) least = turn[k];
    return least;
}

// A rim point and the angles lo .. hi that are sure to land on it: those
// that turn neither of its coordinates past an edge of its pixel (taken as
// [floor, floor + 1), where truncation gives one value).
struct RIMPOINT {
    double lo, hi;
    POINT p;
};

// The two rim points last worked out (a search over the edge between two
// pixels goes back and forth), and which of them was used longer ago.
struct RIM {
    RIMPOINT known[2];
    int older;
};

// The point of the rim at angle theta, worked out afresh in place of the
// one used longer ago.
static POINT NewRim(RIM &near, POINT center, int16_t radius, double theta) {
    RIMPOINT &r = near.known[near.older];
    near.older = 1 - near.older;
    double c = cos(theta), s = sin(theta);
    double x = radius * c + center.x;
    double y = radius * s + center.y;
    r.p.x = (int16_t)x;
    r.p.y = (int16_t)y;
    if (radius == 0) { // the centre, whatever the angle
        r.lo = -HUGE_VAL;
        r.hi = HUGE_VAL;
        return r.p;
    }
    // Each coordinate's distance to the edges below and above it, and its
    // speed as theta grows.
    double xBelow = x - floor(x), yBelow = y - floor(y);
    double xSpeed = -radius * s, ySpeed = radius * c;
    // Turning ahead and back, toward the edge above and the edge below
    // each coordinate.
    double ahead[4], behind[4];
    Toward(xSpeed, 1 - xBelow, radius, &ahead[0], &behind[0]);
    Toward(-xSpeed, xBelow, radius, &ahead[1], &behind[1]);
    Toward(ySpeed, 1 - yBelow, radius, &ahead[2], &behind[2]);
    Toward(-ySpeed, yBelow, radius, &ahead[3], &behind[3]);
    r.lo = theta - Least(behind);
    r.hi = theta + Least(ahead);
    return r.p;
}

// The point of the rim at angle theta (clockwise on the surface from the
// direction to the right), the sum with the centre truncated toward zero:
// as a rule one of the two known, found here without a call.
static inline POINT Rim(RIM &near, POINT center, int16_t radius, double theta) {
    for (int k = 0; k < 2; k++)
        if (theta >= near.known[k].lo && theta <= near.known[k].hi) {
            near.older = 1 - k;
            return near.known[k].p;
        }
    return NewRim(near, center, radius, theta);
}

// Whether the angles from a to b are sure to land on one rim point known.
static int OnePoint(const RIM &near, double a, double b) {
    for (int k = 0; k < 2; k++) {
        const RIMPOINT &r = near.known[k];
        if (a >= r.lo && a <= r.hi && b >= r.lo && b <= r.hi) return 1;
    }
    return 0;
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
    // The last rim points worked out: linear minor radials run on from their
    // major radial and the next one, so they share them; logarithmic major
    // radials run a full turn apart from their minors, and keep their own.
    RIMPOINT none = {1.0, 0.0, center}; // holds no angle
    RIM nearMajor = {{none, none}, 0}, nearMinor = {{none, none}, 0};
    auto major = [&](double theta) {
        return Rim(Rlin ? nearMinor : nearMajor, center, radius, theta);
    };
    auto minor = [&](double theta) { return Rim(nearMinor, center, radius, theta); };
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
            for (long j = 1; j <= M_Minor - 1; j = NEXT(j, M_Minor - 1, b, SameEnds(b)))
                Circle(hdc, center, b(j));
        }
    } else if (!Mlin && M_Cycles != 0 && M_CycleDivisions >= 2) {
        // Logarithmic circles: M_Cycles cycles of mBig, M_CycleDivisions each.
        double mBig = radius / M_Cycles;
        double radix = 0.0, base = 0.0;
        RECT r = {center.x, center.y, center.x, center.y};
        dense = (double)M_Cycles * M_CycleDivisions > DenseStrokes;
        LOGSTEPS steps = LogSteps(M_CycleDivisions);
        auto Radix = [&](long j) { return LogStep(steps, j) * mBig + base; };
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
            for (long j = 0; j < M_CycleDivisions;
                 j = NEXT(j, M_CycleDivisions - 1, key, SameEnds(key))) {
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
            Radial(hdc, major(i * rBig), center);
            SelectObject(hdc, hPen);
            auto angle = [&](long j) { return i * rBig + j * rLittle; };
            auto key = [&](long j) { return PointKey(minor(angle(j))); };
            auto through = [&](long a, long b) { return OnePoint(nearMinor, angle(a), angle(b)); };
            for (long j = 1; j <= R_Minor - 1; j = NEXT(j, R_Minor - 1, key, through))
                Radial(hdc, minor(angle(j)), center);
        }
    } else if (!Rlin && R_Cycles != 0 && R_CycleDivisions >= 2) {
        // Logarithmic radials: counting the cycles down from the full turn,
        // each cycle's minors running back from its major radial.
        double rBig = TWOPI / R_Cycles;
        double radix = 0.0, base = 0.0;
        dense = (double)R_Cycles * (R_CycleDivisions - 1) > DenseStrokes;
        LOGSTEPS steps = LogSteps(R_CycleDivisions);
        auto Radix = [&](long j) { return base - LogStep(steps, j) * rBig; };
        auto key = [&](long j) { return PointKey(minor(Radix(j))); };
        auto through = [&](long a, long b) { return OnePoint(nearMinor, Radix(a), Radix(b)); };
        for (long i = R_Cycles;; i--) {
            SelectObject(hdc, hpen);
            Radial(hdc, major(i * rBig), center);
            SelectObject(hdc, hPen);
            if (i == 0) break;
            base = radix;
            for (long j = 1; j <= R_CycleDivisions - 1;
                 j = NEXT(j, R_CycleDivisions - 1, key, through)) {
                radix = Radix(j);
                Radial(hdc, minor(radix), center);
            }
        }
    }
}

void DrawGraph(HDC hdc, int16_t cxClient, int16_t cyClient) {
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
