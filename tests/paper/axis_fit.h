// Axis papers read back from their listings: each label paired with the
// line it names, and those lines checked to lie on one linear map of the
// values' transforms.
#pragma once

#include "tests/paper/listing_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

constexpr double kFormula = 0.05; // mm: how near a line lies to its formula's place

// The normal quantile by bisection on the distribution function: slow,
// and sure.
inline double quantile(double p) {
    if (p > 0.5) return -quantile(1 - p); // where the distribution function keeps its digits
    double lo = -40, hi = 40;
    for (int i = 0; i < 200; ++i) {
        const double mid = (lo + hi) / 2;
        (0.5 * std::erfc(-mid / std::numbers::sqrt2) < p ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
}

// The least-squares line y = a + b x through the points, and the point
// farthest from it.
struct Fit {
    double a = 0, b = 0, worst = 0;
};
inline Fit fit(const std::vector<std::pair<double, double>> &points) {
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    const double n = static_cast<double>(points.size());
    for (const auto &[x, y] : points)
        sx += x, sy += y, sxx += x * x, sxy += x * y;
    Fit f;
    f.b = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    f.a = (sy - f.b * sx) / n;
    for (const auto &[x, y] : points)
        f.worst = std::max(f.worst, std::fabs(f.a + f.b * x - y));
    return f;
}

inline double value(const listing::Shape &text) {
    return std::stod(text.text);
}

struct AxisLines {
    double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
    std::vector<listing::Shape> vertical, horizontal;
};

inline AxisLines gridOf(const listing::Page &page) {
    AxisLines g;
    for (const auto &l : page.of("line")) {
        if (std::fabs(l.v[0] - l.v[2]) < 1e-9) g.vertical.push_back(l);
        if (std::fabs(l.v[1] - l.v[3]) < 1e-9) g.horizontal.push_back(l);
        g.left = std::min({g.left, l.v[0], l.v[2]});
        g.right = std::max({g.right, l.v[0], l.v[2]});
        g.top = std::min({g.top, l.v[1], l.v[3]});
        g.bottom = std::max({g.bottom, l.v[1], l.v[3]});
    }
    return g;
}

// Each label of an axis paired with its line: (transformed value,
// where the line is), checked to lie on one linear map. Returns the
// labelled values.
inline std::vector<double> expectOnOneMap(const listing::Page &page, bool yAxis,
                                          const std::function<double(double)> &formula) {
    const AxisLines g = gridOf(page);
    std::vector<std::pair<double, double>> points;
    std::vector<double> values;
    for (const auto &t : page.of("text")) {
        const bool left = (t.v[0] < g.left), below = (t.v[1] > g.bottom);
        // Numbers only: a title is no label.
        if ((yAxis ? !left : !below) ||
            t.text.find_first_not_of("0123456789.-e") != std::string::npos)
            continue;
        const double at = yAxis ? t.v[1] : t.v[0];
        const listing::Shape *line = nullptr;
        for (const auto &l : yAxis ? g.horizontal : g.vertical)
            if (std::fabs((yAxis ? l.v[1] : l.v[0]) - at) < 0.01) line = &l;
        EXPECT_TRUE(line) << "no line at the label " << t.text;
        if (!line) continue;
        points.push_back({formula(value(t)), yAxis ? line->v[1] : line->v[0]});
        values.push_back(value(t));
    }
    EXPECT_GE(points.size(), 4u);
    if (points.size() >= 2) {
        EXPECT_LT(fit(points).worst, kFormula);
    }
    std::sort(values.begin(), values.end());
    return values;
}

// Round as a scale's labels want it, worked out from the value's digits:
// its significant digits M (without trailing zeros) times a power of ten
// are 25 or fewer steps of 1, 2 or 5 in M's last place: M <= 25, an even
// M <= 50, or a multiple of 5 up to 125.
inline bool roundByDigits(double v) {
    if (v == 0) return true;
    char text[64];
    std::snprintf(text, sizeof text, "%.12e", std::fabs(v));
    std::string digits;
    for (const char *c = text; *c && *c != 'e'; ++c)
        if (*c != '.') digits += *c;
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    if (digits.size() > 3) return false;
    const long m = std::stol(digits);
    return m <= 25 || (m % 2 == 0 && m <= 50) || (m % 5 == 0 && m <= 125);
}
