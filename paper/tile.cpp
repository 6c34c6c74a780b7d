/*
 * Splits one large sheet across smaller pages. tiling works out each page's printable window, the
 * step between windows after overlap, and the rows and columns needed. tile then clips every shape
 * to each window through a Page, shifts it inside the page's margin and band, and adds alignment
 * marks and a row and column name in the band. A dashed stroke cut partway keeps the dash phase of
 * the sheet, and circles and arcs are split into the stretches of their sweep that lie inside the
 * window.
 */
#include "paper/tile.h"

#include "paper/units.h"
#include "paper/write/helvetica.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace paper {

namespace {

constexpr double kLabelSize = 3;   // mm, the page's name
constexpr double kMarkWidth = 0.1; // mm
constexpr double kTouch = 1e-9;    // mm: a shape this near an edge is on it
constexpr double kDegree = std::numbers::pi / 180;

// Inclusive by kTouch on every side, so a point on a shared edge belongs to both neighbouring
// windows.
bool inside(Point p, const Rect &r) {
    return p.x >= r.left - kTouch && p.x <= r.right + kTouch && p.y >= r.top - kTouch &&
           p.y <= r.bottom + kTouch;
}

Point plus(Point p, Point shift) {
    return {p.x + shift.x, p.y + shift.y};
}

// A shape moved by `shift`.
struct Move {
    Point shift;
    Geometry operator()(Line l) const { return Line{plus(l.a, shift), plus(l.b, shift)}; }
    Geometry operator()(Circle c) const { return Circle{plus(c.centre, shift), c.radius}; }
    Geometry operator()(Arc a) const {
        a.centre = plus(a.centre, shift);
        return a;
    }
    Geometry operator()(Dot d) const { return Dot{plus(d.centre, shift), d.diameter}; }
    Geometry operator()(Text t) const {
        t.centre = plus(t.centre, shift);
        return t;
    }
};

// The stretches of the parameter t in [0, span] (degrees along the arc from
// its start) whose points lie inside `clip`.
std::vector<std::pair<double, double>> arcStretches(const Arc &arc, const Rect &clip) {
    // Sweeps beyond a full turn are capped at 360; `direction` lets t always count up from 0
    // whichever way the arc runs.
    const double span = std::min(std::abs(arc.sweep), 360.0);
    const double direction = arc.sweep < 0 ? -1 : 1;
    auto at = [&](double t) {
        const double angle = (arc.start + direction * t) * kDegree;
        // Minus sine because y runs downward on the sheet while angles count counter-clockwise.
        return Point{arc.centre.x + arc.radius * std::cos(angle),
                     arc.centre.y - arc.radius * std::sin(angle)};
    };
    std::vector<double> cuts{0, span};
    auto cut = [&](double angleDegrees) {
        // Turns a circle angle into degrees along the sweep, wrapped into [0, 360); cuts at the
        // ends or past the span are dropped. For start 90 and sweep -180, angle 0 gives t = 90.
        double t = std::fmod((angleDegrees - arc.start) * direction, 360.0);
        if (t < 0) t += 360;
        if (t > 0 && t < span) cuts.push_back(t);
    };
    // Where the circle crosses each edge's line: x = cx + r cos a, y = cy - r sin a.
    for (double x : {clip.left, clip.right})
        if (const double c = (x - arc.centre.x) / arc.radius; std::abs(c) <= 1) {
            // acos gives one crossing angle; its negative is the other, mirrored about the
            // horizontal through the centre.
            const double a = std::acos(c) / kDegree;
            cut(a);
            cut(-a);
        }
    for (double y : {clip.top, clip.bottom})
        if (const double s = (arc.centre.y - y) / arc.radius; std::abs(s) <= 1) {
            // asin gives one crossing; 180 minus it is the other, mirrored about the vertical
            // through the centre.
            const double a = std::asin(s) / kDegree;
            cut(a);
            cut(180 - a);
        }
    std::sort(cuts.begin(), cuts.end());
    std::vector<std::pair<double, double>> kept;
    // Each piece between consecutive cuts lies wholly inside or wholly outside, so its midpoint
    // decides; touching inside pieces merge into one stretch.
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
        const double t0 = cuts[i], t1 = cuts[i + 1];
        if (t1 - t0 < 1e-12) continue;
        if (!inside(at((t0 + t1) / 2), clip)) continue;
        if (!kept.empty() && kept.back().second >= t0 - 1e-12)
            kept.back().second = t1;
        else
            kept.emplace_back(t0, t1);
    }
    return kept;
}

// t0 and t1 are degrees along the sweep and the part keeps the arc's direction: sweep -90 cut at
// 30..60 gives start - 30 and sweep -30.
Arc partOf(const Arc &arc, double t0, double t1) {
    const double direction = arc.sweep < 0 ? -1 : 1;
    return Arc{arc.centre, arc.radius, arc.start + direction * t0, direction * (t1 - t0)};
}

// The pages' sheets as they are filled: the window's shapes moved to the
// page, and the marks.
class Page {
  public:
    Page(Sheet &sheet, const Rect &window, Point shift)
        : sheet_(sheet), window_(window), shift_(shift) {}

    void add(const Shape &shape, const Pen &pen) {
        std::visit([&](const auto &g) { clip(g, pen); }, shape.geometry);
    }
    // A shape given in the sheet's place, moved to the page.
    void put(const Geometry &g, const Pen &pen) { sheet_.add(std::visit(Move{shift_}, g), pen); }

  private:
    void clip(const Line &line, const Pen &pen) {
        const auto part = clipLine(line, window_);
        if (!part) return;
        const double dx = line.b.x - line.a.x, dy = line.b.y - line.a.y;
        const double length = std::hypot(dx, dy);
        auto along = [&](double s) {
            const double f = length > 0 ? s / length : 0;
            return Point{line.a.x + f * dx, line.a.y + f * dy};
        };
        // Distances are measured from the original line's start rather than the clipped part's, so
        // the dashes stay in phase with the sheet.
        dashed(std::hypot(part->a.x - line.a.x, part->a.y - line.a.y),
               std::hypot(part->b.x - line.a.x, part->b.y - line.a.y), pen,
               [&](double s0, double s1) {
                   return Geometry{Line{along(s0), along(s1)}};
               });
    }
    void clip(const Circle &circle, const Pen &pen) {
        const Arc whole{circle.centre, circle.radius, 0, 360};
        const auto kept = arcStretches(whole, window_);
        // A circle wholly inside stays a circle; otherwise it becomes arcs measured from angle 0.
        if (kept.size() == 1 && kept[0].first == 0 && kept[0].second == 360)
            put(circle, pen);
        else
            arcParts(whole, kept, pen);
    }
    void clip(const Arc &arc, const Pen &pen) { arcParts(arc, arcStretches(arc, window_), pen); }
    void clip(const Dot &dot, const Pen &pen) {
        if (inside(dot.centre, window_)) put(dot, pen);
    }
    void clip(const Text &text, const Pen &pen) {
        if (inside(text.centre, window_)) put(text, pen);
    }

    void arcParts(const Arc &arc, const std::vector<std::pair<double, double>> &kept,
                  const Pen &pen) {
        // Millimetres per degree turn sweep degrees into stroke length for dashing, and back into
        // degrees for partOf.
        const double perDegree = arc.radius * kDegree; // mm along the arc
        for (const auto &[t0, t1] : kept)
            dashed(t0 * perDegree, t1 * perDegree, pen, [&](double s0, double s1) {
                return Geometry{partOf(arc, s0 / perDegree, s1 / perDegree)};
            });
    }

    // The stretch s0..s1 (mm from the stroke's start) of a stroke; a dashed
    // one cut after its start keeps the sheet's dashes: the dashes before
    // the pattern's next whole repeat are drawn solid, one by one, and the
    // pattern starts afresh from there.
    template <class Part> void dashed(double s0, double s1, const Pen &pen, Part part) {
        // A solid pen, or a stroke kept from its own start, already has the sheet's phase.
        if (pen.dash.empty() || s0 < kTouch) {
            put(part(s0, s1), pen);
            return;
        }
        std::vector<double> pattern = pen.dash;
        // An odd-length pattern is doubled so that even positions are always dashes: [2, 1, 3]
        // becomes [2, 1, 3, 2, 1, 3], period 12.
        if (pattern.size() % 2) pattern.insert(pattern.end(), pen.dash.begin(), pen.dash.end());
        double period = 0;
        for (double d : pattern)
            period += d;
        // A period that is not positive gives no phase to align with, so the stroke goes as it is.
        if (!(period > 0)) {
            put(part(s0, s1), pen);
            return;
        }
        // base is the last whole period starting at or before s0. With pattern [2, 1] and s0 =
        // 7.5, base is 6: 7.5..8 is drawn solid, 8..9 is a gap, and the dashed pen resumes at 9.
        const double base = std::floor(s0 / period) * period;
        if (s0 - base < kTouch) {
            put(part(s0, s1), pen);
            return;
        }
        const double repeat = std::min(base + period, s1);
        Pen solid = pen;
        solid.dash.clear();
        double s = base;
        for (std::size_t i = 0; i < pattern.size() && s < repeat; s += pattern[i++]) {
            const double from = std::max(s, s0), to = std::min(s + pattern[i], repeat);
            if (i % 2 == 0 && to - from > kTouch) put(part(from, to), solid);
        }
        // From the repeat on, the dashed pen starts its pattern afresh, in phase with the sheet.
        if (s1 - repeat > kTouch) put(part(repeat, s1), pen);
    }

    Sheet &sheet_;
    Rect window_;
    Point shift_;
};

// The places along one side where neighbouring windows begin and end:
// where a page's marks go.
std::vector<double> boundaries(long count, double step, double window) {
    // With count 3, step 180 and window 190 this gives 180, 190, 360, 370: both edges of each
    // overlap.
    std::vector<double> at;
    for (long k = 1; k < count; ++k) {
        at.push_back(k * step);                // window k begins
        at.push_back((k - 1) * step + window); // window k - 1 ends
    }
    return at;
}

void mark(Page &page, Point centre, const Pen &pen) {
    // A circle with a cross through it, moved to the page but not clipped, since it lies in the
    // band outside the window.
    page.put(Circle{centre, kMarkRadius}, pen);
    page.put(Line{{centre.x - kMarkArm, centre.y}, {centre.x + kMarkArm, centre.y}}, pen);
    page.put(Line{{centre.x, centre.y - kMarkArm}, {centre.x, centre.y + kMarkArm}}, pen);
}

// "row R, column C" in the widest stretch of the band below the window
// that no mark takes, made smaller where the stretch is narrow.
void name(Page &page, const Rect &window, const std::vector<double> &marks, long row, long column,
          const Pen &pen) {
    const std::string text =
        "row " + std::to_string(row + 1) + ", column " + std::to_string(column + 1);
    const double clearance = kMarkArm + 1;
    double from = window.left, bestFrom = window.left, bestTo = window.left;
    std::vector<double> edges;
    for (double x : marks)
        if (x >= window.left - kTouch && x <= window.right + kTouch) edges.push_back(x);
    edges.push_back(window.right + clearance);
    std::sort(edges.begin(), edges.end());
    for (double x : edges) {
        const double to = x - clearance;
        // Keeps the widest gap between consecutive marks, each mark held clear by its arm plus 1
        // mm; the right edge plus that clearance closes the last gap.
        if (to - from > bestTo - bestFrom) bestFrom = from, bestTo = to;
        from = std::max(from, x + clearance);
    }
    const double width = helveticaWidth(winAnsi(text));
    // The size is the stretch divided by the text's width, clamped between 1.5 mm and kLabelSize.
    const double size = std::max(1.5, std::min(kLabelSize, (bestTo - bestFrom) / width));
    page.put(Text{{(bestFrom + bestTo) / 2, window.bottom + kTileBand / 2}, size, text}, pen);
}

} // namespace

Tiling tiling(double width, double height, const TilePage &page) {
    Tiling t;
    // The window is the page minus its unprintable edges and a kTileBand band on each side for
    // marks.
    t.window = page.width - page.left - page.right - 2 * kTileBand;
    t.windowHeight = page.height - page.top - page.bottom - 2 * kTileBand;
    if (!(t.window > 0 && t.windowHeight > 0))
        throw Error("--tile wants a sheet larger than its unprintable edges and the " +
                    millimetres(kTileBand) + " band of marks around the paper");
    // An overlap under half a window keeps the step above half a window, so each window shares
    // paper only with its immediate neighbours.
    if (!(page.overlap * 2 < std::min(t.window, t.windowHeight)))
        throw Error("--overlap wants less than half of the " + millimetres(t.window) + " x " +
                    millimetres(t.windowHeight) + " of paper a page shows, not " +
                    millimetres(page.overlap));
    t.stepX = t.window - page.overlap;
    t.stepY = t.windowHeight - page.overlap;
    // One page when the length fits; otherwise one page plus enough steps to cover the rest.
    // Length 500, window 190 and step 180 give 1 + ceil(310 / 180) = 3.
    auto count = [](double length, double window, double step) {
        return length <= window + kTouch
                   ? 1L
                   : 1 + static_cast<long>(std::ceil((length - window) / step - 1e-9));
    };
    t.columns = count(width, t.window, t.stepX);
    t.rows = count(height, t.windowHeight, t.stepY);
    return t;
}

Document tile(const Sheet &sheet, const TilePage &tilePage) {
    const Tiling t = tiling(sheet.width, sheet.height, tilePage);
    // More than 1000 pages is refused before any page is built.
    if (t.rows * t.columns > 1000)
        throw Error("--tile would take " + std::to_string(t.rows * t.columns) +
                    " pages: take a larger sheet to tile on");
    const std::vector<double> acrossMarks = boundaries(t.columns, t.stepX, t.window);
    const std::vector<double> downMarks = boundaries(t.rows, t.stepY, t.windowHeight);
    Pen pen;
    pen.width = kMarkWidth;
    Document document;
    for (long row = 0; row < t.rows; ++row)
        for (long column = 0; column < t.columns; ++column) {
            // Windows are in the large sheet's coordinates; the shift moves each window's top left
            // corner to just inside the page's margin and band.
            const Rect window{column * t.stepX, row * t.stepY, column * t.stepX + t.window,
                              row * t.stepY + t.windowHeight};
            const Point shift{tilePage.left + kTileBand - window.left,
                              tilePage.top + kTileBand - window.top};
            Sheet &out =
                document.sheets.emplace_back(Sheet{tilePage.width, tilePage.height, {}, {}});
            document.pages.push_back(document.sheets.size() - 1);
            Page page(out, window, shift);
            // Every shape is offered to every page, so a shape in an overlap appears on both
            // pages.
            for (const Shape &shape : sheet.shapes)
                page.add(shape, sheet.penOf(shape));
            const double half = kTileBand / 2;
            // Across-marks are boundaries inside this window, centred in the bands above and below
            // it; down-marks sit in the bands left and right of it.
            for (double x : acrossMarks)
                if (x >= window.left - kTouch && x <= window.right + kTouch)
                    for (double y : {window.top - half, window.bottom + half})
                        mark(page, {x, y}, pen);
            for (double y : downMarks)
                if (y >= window.top - kTouch && y <= window.bottom + kTouch)
                    for (double x : {window.left - half, window.right + half})
                        mark(page, {x, y}, pen);
            name(page, window, acrossMarks, row, column, pen);
        }
    return document;
}

// Each stretch of the arc inside `clip` becomes its own arc, sweeping in the same direction.
std::vector<Geometry> clipArc(const Arc &arc, const Rect &clip) {
    std::vector<Geometry> parts;
    for (const auto &[t0, t1] : arcStretches(arc, clip))
        parts.push_back(partOf(arc, t0, t1));
    return parts;
}

} // namespace paper
