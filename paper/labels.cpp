/*
 * Measures Helvetica text, places it at an anchor or beside a point, draws ranked labels without
 * overlap, and erases ruling under text. textBox supplies the boxes that textBeside, placeLabels
 * and clearUnder all rely on. clearUnder rewrites only shapes already on the sheet, so text added
 * after it stays whole.
 */
#include "paper/labels.h"

#include "paper/write/helvetica.h"

#include <algorithm>
#include <functional>
#include <cmath>
#include <numbers>
#include <numeric>

namespace paper {

namespace {

// How far below the baseline Helvetica's descenders reach, in ems.
constexpr double kDescent = 0.21;

// The test is strict, so a point on a box's edge counts as outside and the piece there is kept.
bool inside(const Rect &box, Point p) {
    return p.x > box.left && p.x < box.right && p.y > box.top && p.y < box.bottom;
}

// Pieces [from, to] of [0, length] left when the parts in `cut` go.
std::vector<std::pair<double, double>> keep(double length, std::vector<double> cuts,
                                            const std::function<bool(double)> &removed) {
    // Adding both ends bounds the pieces; cuts beyond them are clamped below. With length 10 and
    // cuts {3, 6}, the spans are [0,3], [3,6] and [6,10]. If the midpoint 4.5 is removed, the
    // pieces are [0,3] and [6,10].
    cuts.push_back(0);
    cuts.push_back(length);
    std::sort(cuts.begin(), cuts.end());
    std::vector<std::pair<double, double>> pieces;
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
        const double a = std::max(0.0, cuts[i]), b = std::min(length, cuts[i + 1]);
        if (b - a <= 1e-9 || removed((a + b) / 2)) continue;
        // Neighbouring kept spans join into one piece, so a cut with keep on both sides leaves no
        // seam.
        if (!pieces.empty() && std::fabs(pieces.back().second - a) <= 1e-9)
            pieces.back().second = b;
        else
            pieces.push_back({a, b});
    }
    return pieces;
}

// Where a box's edges cross a circle: angles in degrees as seen (y up).
void crossings(const Rect &box, Point c, double r, std::vector<double> &angles) {
    const double degrees = 180 / std::numbers::pi;
    for (double x : {box.left, box.right}) {
        // A vertical edge meets the circle where cos = (x - c.x) / r, at plus and minus that
        // angle. Sine is subtracted because the sheet's y runs down. For the centre (0,0), r 1 and
        // edge x 0, the angles are ±90 at y -1 and 1.
        const double cosine = (x - c.x) / r;
        if (std::fabs(cosine) > 1) continue;
        const double a = std::acos(cosine);
        for (double angle : {a, -a}) {
            const double y = c.y - r * std::sin(angle);
            if (y >= box.top && y <= box.bottom) angles.push_back(angle * degrees);
        }
    }
    for (double y : {box.top, box.bottom}) {
        // A horizontal edge meets it where sin = (c.y - y) / r, at asin and its supplement.
        const double sine = (c.y - y) / r;
        if (std::fabs(sine) > 1) continue;
        const double a = std::asin(sine);
        for (double angle : {a, std::numbers::pi - a}) {
            const double x = c.x + r * std::cos(angle);
            if (x >= box.left && x <= box.right) angles.push_back(angle * degrees);
        }
    }
}

} // namespace

Rect textBox(const Text &text) {
    // Width is the font's em width times the size. Height is the cap height, centred on centre.y,
    // plus the descent below when any listed character appears.
    const double width = helveticaWidth(winAnsi(text.text)) * text.size;
    const bool descends = text.text.find_first_of("gjpqyQ(),;[]{}|_") != std::string::npos;
    const double half = kCapHeight * text.size / 2;
    return {text.centre.x - width / 2, text.centre.y - half, text.centre.x + width / 2,
            text.centre.y + half + (descends ? kDescent * text.size : 0)};
}

bool overlap(const Rect &a, const Rect &b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

Text textAt(double x, double y, int anchor, double size, const std::string &words) {
    const double width = helveticaWidth(winAnsi(words)) * size;
    // A negative anchor makes x the left end, a positive one the right end, and zero the centre.
    const double centre = anchor < 0 ? x + width / 2 : anchor > 0 ? x - width / 2 : x;
    return {{centre, y}, size, words};
}

Text textBeside(Point p, double dx, double dy, double gap, double size, const std::string &words) {
    Text text{{0, 0}, size, words};
    const Rect box = textBox(text);
    // How far the box reaches from its centre back along the direction:
    // its nearest corner, so that all of it lies `gap` beyond the line
    // across the direction through p.
    const double back =
        -std::min(box.left * dx, box.right * dx) - std::min(box.top * dy, box.bottom * dy);
    text.centre = {p.x + (gap + back) * dx, p.y + (gap + back) * dy};
    return text;
}

std::vector<Rect> placeLabels(Sheet &sheet, const std::vector<Label> &labels, const Pen &pen,
                              const Rect &bounds, double spacing) {
    std::vector<std::size_t> order(labels.size());
    std::iota(order.begin(), order.end(), 0);
    // Lower ranks claim space first. The stable sort keeps input order among equal ranks.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return labels[a].rank < labels[b].rank; });
    std::vector<Rect> kept;
    std::vector<bool> chosen(labels.size(), false);
    const double hair = 1e-9;
    for (std::size_t i : order) {
        const Rect box = textBox(labels[i].text);
        // Labels that cross the bounds by more than a hair are dropped, not moved.
        if (box.left < bounds.left - hair || box.right > bounds.right + hair ||
            box.top < bounds.top - hair || box.bottom > bounds.bottom + hair)
            continue;
        // Only the candidate is widened, because kept boxes stay tight; so labels end up at least
        // spacing apart.
        const Rect wide{box.left - spacing, box.top - spacing, box.right + spacing,
                        box.bottom + spacing};
        if (std::any_of(kept.begin(), kept.end(), [&](const Rect &k) { return overlap(wide, k); }))
            continue;
        kept.push_back(box);
        chosen[i] = true;
    }
    // Chosen labels are drawn, and their boxes returned, in input order, not rank order.
    std::vector<Rect> boxes;
    for (std::size_t i = 0; i < labels.size(); ++i)
        if (chosen[i]) {
            sheet.add(labels[i].text, labels[i].pen ? *labels[i].pen : pen);
            boxes.push_back(textBox(labels[i].text));
        }
    return boxes;
}

void clearUnder(Sheet &sheet, const std::vector<Rect> &tight, double pad) {
    if (tight.empty()) return;
    std::vector<Rect> boxes;
    for (const Rect &b : tight)
        boxes.push_back({b.left - pad, b.top - pad, b.right + pad, b.bottom + pad});
    auto removedAt = [&](Point p) {
        return std::any_of(boxes.begin(), boxes.end(), [&](const Rect &b) { return inside(b, p); });
    };
    std::vector<Shape> shapes;
    shapes.reserve(sheet.shapes.size());
    for (const Shape &shape : sheet.shapes) {
        auto piece = [&](Geometry g) { shapes.push_back({std::move(g), shape.pen}); };
        if (const auto *line = std::get_if<Line>(&shape.geometry)) {
            // Each cut is a distance from a along the line, where the clipped part enters or
            // leaves a padded box.
            const double length = std::hypot(line->b.x - line->a.x, line->b.y - line->a.y);
            auto at = [&](double d) {
                // A zero-length line maps every distance to a, so the division is avoided.
                const double t = length > 0 ? d / length : 0;
                return Point{line->a.x + t * (line->b.x - line->a.x),
                             line->a.y + t * (line->b.y - line->a.y)};
            };
            std::vector<double> cuts;
            for (const Rect &box : boxes)
                if (const auto in = clipLine(*line, box)) {
                    cuts.push_back(std::hypot(in->a.x - line->a.x, in->a.y - line->a.y));
                    cuts.push_back(std::hypot(in->b.x - line->a.x, in->b.y - line->a.y));
                }
            // A line that meets no box is kept as the same shape.
            if (cuts.empty()) {
                shapes.push_back(shape);
                continue;
            }
            for (auto [from, to] : keep(length, cuts, [&](double d) { return removedAt(at(d)); }))
                piece(Line{at(from), at(to)});
            continue;
        }
        const auto *circle = std::get_if<Circle>(&shape.geometry);
        const auto *arc = std::get_if<Arc>(&shape.geometry);
        // Shapes other than lines, circles and arcs, text among them, pass through unchanged.
        if (!circle && !arc) {
            shapes.push_back(shape);
            continue;
        }
        const Point c = circle ? circle->centre : arc->centre;
        const double r = circle ? circle->radius : arc->radius;
        double start = circle ? 0 : arc->start, sweep = circle ? 360 : arc->sweep;
        // A negative sweep is turned around to start at its far end, so pieces always run
        // counter-clockwise from start.
        if (sweep < 0) start += sweep, sweep = -sweep;
        sweep = std::min(sweep, 360.0);
        std::vector<double> angles, cuts;
        for (const Rect &box : boxes)
            crossings(box, c, r, angles);
        for (double a : angles)
            cuts.push_back(std::fmod(std::fmod(a - start, 360) + 360, 360));
        auto at = [&](double u) {
            const double a = (start + u) * std::numbers::pi / 180;
            return Point{c.x + r * std::cos(a), c.y - r * std::sin(a)};
        };
        auto pieces = keep(sweep, cuts, [&](double u) { return removedAt(at(u)); });
        // An arc left whole is kept as the original shape rather than rebuilt.
        if (pieces.size() == 1 && pieces[0].first <= 1e-9 && pieces[0].second >= sweep - 1e-9) {
            shapes.push_back(shape);
            continue;
        }
        // A circle's first and last pieces meet at its start.
        if (circle && pieces.size() > 1 && pieces.front().first <= 1e-9 &&
            pieces.back().second >= 360 - 1e-9) {
            pieces.back().second += pieces.front().second;
            pieces.erase(pieces.begin());
        }
        for (auto [from, to] : pieces)
            piece(Arc{c, r, std::fmod(start + from, 360), to - from});
    }
    sheet.shapes = std::move(shapes);
}

} // namespace paper
