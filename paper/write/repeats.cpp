#include "paper/write/repeats.h"

#include <cmath>
#include <type_traits>

namespace paper {

namespace {

// Two places closer than this are one: far below what a file writes.
constexpr double kSame = 1e-6; // mm
// The longest body looked for, in runs, and the fewest copies worth a body.
constexpr std::size_t kLongestBody = 16, kFewestCopies = 3;

bool same(double a, double b) {
    return std::fabs(a - b) <= kSame;
}
bool same(Point a, Point b) {
    return same(a.x, b.x) && same(a.y, b.y);
}
Point operator+(Point a, Point b) {
    return {a.x + b.x, a.y + b.y};
}
Point operator-(Point a, Point b) {
    return {a.x - b.x, a.y - b.y};
}
Point operator*(double k, Point a) {
    return {k * a.x, k * a.y};
}

// Where a shape is: a line's first end, a round shape's centre.
Point anchor(const Shape &shape) {
    return std::visit(
        [](const auto &g) {
            if constexpr (std::is_same_v<std::decay_t<decltype(g)>, Line>)
                return g.a;
            else
                return g.centre;
        },
        shape.geometry);
}

Point anchor(const Sheet &sheet, const Run &run) {
    const Run *first = &run;
    while (first->repeated())
        first = &first->body.front();
    return anchor(sheet.shapes[first->shape]);
}

// Whether `b` is `a` moved `by`: the same shapes of the same pens, each
// moved so. Text is never repeated.
bool moved(const Sheet &sheet, const Run &a, const Run &b, Point by) {
    if (a.body.size() != b.body.size()) return false;
    if (a.repeated()) {
        if (a.count != b.count || !same(a.step, b.step)) return false;
        for (std::size_t i = 0; i < a.body.size(); ++i)
            if (!moved(sheet, a.body[i], b.body[i], by)) return false;
        return true;
    }
    const Shape &s = sheet.shapes[a.shape], &t = sheet.shapes[b.shape];
    if (s.pen != t.pen || s.geometry.index() != t.geometry.index()) return false;
    return std::visit(
        [&](const auto &g) {
            using G = std::decay_t<decltype(g)>;
            const G &h = std::get<G>(t.geometry);
            if constexpr (std::is_same_v<G, Line>)
                return same(g.a + by, h.a) && same(g.b + by, h.b);
            else if constexpr (std::is_same_v<G, Circle>)
                return same(g.centre + by, h.centre) && same(g.radius, h.radius);
            else if constexpr (std::is_same_v<G, Arc>)
                return same(g.centre + by, h.centre) && same(g.radius, h.radius) &&
                       same(g.start, h.start) && same(g.sweep, h.sweep);
            else if constexpr (std::is_same_v<G, Dot>)
                return same(g.centre + by, h.centre) && same(g.diameter, h.diameter);
            else
                return false;
        },
        s.geometry);
}

// One pass: wherever the runs from i on are a body of up to kLongestBody
// runs followed by copies of it, each a step further, the body and its
// copies become one run; the body that covers the most runs wins, the
// shortest of those.
std::vector<Run> fold(const Sheet &sheet, std::vector<Run> runs) {
    const std::size_t n = runs.size();
    std::vector<Point> at(n);
    for (std::size_t i = 0; i < n; ++i)
        at[i] = anchor(sheet, runs[i]);
    std::vector<Run> out;
    for (std::size_t i = 0; i < n;) {
        std::size_t bestBody = 0, bestCopies = 0;
        Point bestStep;
        for (std::size_t k = 1; k <= kLongestBody && i + 2 * k <= n; ++k) {
            // A body of whole copies of the best one covers no more.
            if (bestBody && k % bestBody == 0) continue;
            const Point step = at[i + k] - at[i];
            if (same(step, {0, 0})) continue;
            std::size_t copies = 1;
            // Each copy is measured from the body, not from the copy
            // before, so that no error adds up along a row.
            while (i + (copies + 1) * k <= n) {
                const Point by = static_cast<double>(copies) * step;
                bool alike = true;
                for (std::size_t t = 0; t < k && alike; ++t)
                    alike = same(at[i + t] + by, at[i + copies * k + t]) &&
                            moved(sheet, runs[i + t], runs[i + copies * k + t], by);
                if (!alike) break;
                ++copies;
            }
            if (copies > 1 && copies * k > bestCopies * bestBody) {
                bestBody = k, bestCopies = copies, bestStep = step;
            }
        }
        if (bestCopies >= kFewestCopies) {
            Run run;
            run.body.assign(
                std::make_move_iterator(runs.begin() + static_cast<long>(i)),
                std::make_move_iterator(runs.begin() + static_cast<long>(i + bestBody)));
            run.count = bestCopies;
            run.step = bestStep;
            out.push_back(std::move(run));
            i += bestBody * bestCopies;
        } else {
            out.push_back(std::move(runs[i++]));
        }
    }
    return out;
}

void widen(Box &box, double left, double top, double right, double bottom) {
    box.left = std::min(box.left, left);
    box.top = std::min(box.top, top);
    box.right = std::max(box.right, right);
    box.bottom = std::max(box.bottom, bottom);
}

// Runs of runs, then runs of those, until nothing more folds; then the
// same within each body (a body of whole rows may hold rows of repeats).
std::vector<Run> settle(const Sheet &sheet, std::vector<Run> runs) {
    for (std::size_t before = runs.size() + 1; runs.size() < before;) {
        before = runs.size();
        runs = fold(sheet, std::move(runs));
    }
    for (Run &run : runs)
        if (run.repeated()) run.body = settle(sheet, std::move(run.body));
    return runs;
}

} // namespace

std::vector<Run> repeats(const Sheet &sheet) {
    std::vector<Run> runs(sheet.shapes.size());
    for (std::size_t i = 0; i < runs.size(); ++i)
        runs[i].shape = i;
    return settle(sheet, std::move(runs));
}

Box reach(const Sheet &sheet, const Run &run) {
    Box box;
    if (run.repeated()) {
        for (const Run &r : run.body) {
            const Box b = reach(sheet, r);
            widen(box, b.left, b.top, b.right, b.bottom);
        }
        const Point last = static_cast<double>(run.count - 1) * run.step;
        widen(box, box.left + last.x, box.top + last.y, box.right + last.x, box.bottom + last.y);
        return box;
    }
    const Shape &shape = sheet.shapes[run.shape];
    const double half = sheet.penOf(shape).width / 2;
    std::visit(
        [&](const auto &g) {
            using G = std::decay_t<decltype(g)>;
            if constexpr (std::is_same_v<G, Line>) {
                widen(box, std::min(g.a.x, g.b.x) - half, std::min(g.a.y, g.b.y) - half,
                      std::max(g.a.x, g.b.x) + half, std::max(g.a.y, g.b.y) + half);
            } else if constexpr (std::is_same_v<G, Circle> || std::is_same_v<G, Arc>) {
                const double r = g.radius + half;
                widen(box, g.centre.x - r, g.centre.y - r, g.centre.x + r, g.centre.y + r);
            } else if constexpr (std::is_same_v<G, Dot>) {
                const double r = g.diameter / 2;
                widen(box, g.centre.x - r, g.centre.y - r, g.centre.x + r, g.centre.y + r);
            } else {
                // Text: about its centre, as wide as it could be.
                const double r = g.size * (static_cast<double>(g.text.size()) + 1);
                widen(box, g.centre.x - r, g.centre.y - r, g.centre.x + r, g.centre.y + r);
            }
        },
        shape.geometry);
    return box;
}

} // namespace paper
