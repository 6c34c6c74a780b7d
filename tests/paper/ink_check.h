// Whether a picture of a page shows what its listing says: every listed
// shape inked, and ink nowhere farther than `slack` pixels from a shape.
#pragma once

#include "tests/paper/listing_reader.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace ink {

// shapes counts the stroked shapes and dots that were checked; missed counts those with at least
// one uninked sample. stray counts pixels of ink outside every shape's allowance. The two strings
// describe the first miss and the first stray pixel, for messages.
struct Report {
    int shapes = 0, missed = 0;
    long stray = 0;
    std::string firstMissed, firstStray;
};

// A point along a shape every `step` mm, at `along` mm from its start
// (lines and arcs), skipping the gaps of a dash pattern.
inline void walk(const listing::Shape &s, double step, bool onlyInk,
                 const std::function<void(double, double)> &visit) {
    // Lines are parametrised by distance along them and circles or arcs by angle. Any other type,
    // such as dot or text, gets a single visit at (v[0], v[1]).
    double length = 0;
    std::function<std::pair<double, double>(double)> at;
    const double pi = 3.14159265358979323846;
    if (s.type == "line") {
        const double x1 = s.v[0], y1 = s.v[1], x2 = s.v[2], y2 = s.v[3];
        length = std::hypot(x2 - x1, y2 - y1);
        at = [=](double d) {
            const double t = length > 0 ? d / length : 0;
            return std::pair{x1 + t * (x2 - x1), y1 + t * (y2 - y1)};
        };
    } else if (s.type == "circle" || s.type == "arc") {
        const double cx = s.v[0], cy = s.v[1], r = s.v[2];
        const double start = s.type == "arc" ? s.v[3] * pi / 180 : 0;
        const double sweep = s.type == "arc" ? s.v[4] * pi / 180 : 2 * pi;
        length = std::fabs(sweep) * r;
        at = [=](double d) {
            const double a = start + (length > 0 ? d / length : 0) * sweep;
            // y subtracts the sine because sheet y runs downward, so positive sweeps turn
            // counter-clockwise as seen.
            return std::pair{cx + r * std::cos(a), cy - r * std::sin(a)};
        };
    } else {
        visit(s.v[0], s.v[1]);
        return;
    }
    double period = 0;
    for (double d : s.dash)
        period += d;
    // The 1e-9 lets the far end be reached despite accumulated rounding in d. at(min(d, length))
    // then clamps the overshoot.
    for (double d = 0; d <= length + 1e-9; d += step) {
        if (onlyInk && period > 0) {
            // The middle of each dash only.
            double phase = std::fmod(d, period), from = 0;
            bool on = true, middle = false;
            for (std::size_t k = 0; k < s.dash.size(); ++k, on = !on) {
                if (phase < from + s.dash[k]) {
                    middle = on && std::fabs(phase - (from + s.dash[k] / 2)) <= step / 2;
                    break;
                }
                from += s.dash[k];
            }
            if (!middle) continue;
        }
        auto [x, y] = at(std::min(d, length));
        visit(x, y);
    }
}

// `image` a grey picture of the page at `dpi`; dark below `inked`.
inline Report check(const QImage &picture, double dpi, const listing::Page &page, double slack,
                    int inked = 160, int stray = 215) {
    // Grayscale8 makes every pixel one byte, read directly through constScanLine.
    const QImage image = picture.convertToFormat(QImage::Format_Grayscale8);
    // Pixels per millimetre; at 300 dpi this is about 11.81.
    const double scale = dpi / 25.4;
    const int w = image.width(), h = image.height();
    // One flag per pixel, set wherever some shape may leave ink. Dark pixels left unflagged are
    // stray.
    std::vector<char> allowed(static_cast<std::size_t>(w) * h, 0);
    // Flags every pixel whose centre lies within radius of (x, y), clipped to the image.
    auto mark = [&](double x, double y, double radius) {
        const int x0 = std::max(0, static_cast<int>(std::floor(x - radius)));
        const int x1 = std::min(w - 1, static_cast<int>(std::ceil(x + radius)));
        const int y0 = std::max(0, static_cast<int>(std::floor(y - radius)));
        const int y1 = std::min(h - 1, static_cast<int>(std::ceil(y + radius)));
        for (int py = y0; py <= y1; ++py)
            for (int px = x0; px <= x1; ++px)
                if (std::hypot(px + 0.5 - x, py + 0.5 - y) <= radius)
                    allowed[static_cast<std::size_t>(py) * w + px] = 1;
    };
    Report report;
    // Takes the darkest of the 3x3 pixels around the sample, so a one-pixel offset in rasterising
    // does not count as a miss.
    auto darkest = [&](double x, double y) {
        int best = 255;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int px = static_cast<int>(std::floor(x)) + dx;
                const int py = static_cast<int>(std::floor(y)) + dy;
                if (px >= 0 && py >= 0 && px < w && py < h)
                    best = std::min<int>(best, image.constScanLine(py)[px]);
            }
        return best;
    };
    for (const listing::Shape &s : page.shapes) {
        const bool stroked = s.type == "line" || s.type == "circle" || s.type == "arc";
        // The stroke width's index depends on the type. Text gets 0 because its allowance comes
        // from its own box.
        const double width = s.type == "line"     ? s.v[4]
                             : s.type == "circle" ? s.v[3]
                             : s.type == "arc"    ? s.v[5]
                             : s.type == "dot"    ? s.v[2]
                                                  : 0;
        // Half the stroke in pixels plus the slack. For example, 0.3 mm at 300 dpi gives about
        // 1.77 px plus slack.
        const double reach = width / 2 * scale + slack;
        if (s.type == "text") {
            // A box of the text's size about its centre.
            const double half = s.v[2] * scale * (0.6 * s.text.size() / 2 + 0.2);
            for (double dx = -half; dx <= half; dx += 1)
                mark(s.v[0] * scale + dx, s.v[1] * scale, s.v[2] * scale * 0.7 + slack);
        } else {
            // Marks are stamped every quarter pixel so consecutive discs overlap into a continuous
            // band. onlyInk is false, so dash gaps are allowed as well.
            walk(s, 0.25 / scale, false,
                 [&](double x, double y) { mark(x * scale, y * scale, reach); });
        }
        // Text, and any type other than line, circle, arc or dot, only widens the allowed area and
        // is not checked for ink.
        if (!stroked && s.type != "dot") continue;
        ++report.shapes;
        bool missed = false;
        // The ink check samples every 1 mm at dash middles. The first light sample marks the shape
        // missed, and only once.
        walk(s, 1.0, true, [&](double x, double y) {
            if (!missed && darkest(x * scale, y * scale) >= inked) {
                missed = true;
                if (report.firstMissed.empty())
                    report.firstMissed =
                        s.type + " near " + std::to_string(x) + "," + std::to_string(y) + " mm";
            }
        });
        report.missed += missed;
    }
    // The stray threshold is lighter than the inked one, so even faint marks outside the allowance
    // are counted.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (image.constScanLine(y)[x] < stray &&
                !allowed[static_cast<std::size_t>(y) * w + x]) {
                // The post-increment records a description only for the first stray pixel.
                if (report.stray++ == 0)
                    report.firstStray = "ink at " + std::to_string((x + 0.5) / scale) + "," +
                                        std::to_string((y + 0.5) / scale) + " mm";
            }
    return report;
}

} // namespace ink
