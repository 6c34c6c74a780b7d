#include "paper/spacing.h"

#include "paper/units.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace paper {
namespace {

// Lengths closer than this are one.
constexpr double kSame = 1e-6; // mm
// Circles compared pair by pair up to this many; beyond, only concentric
// ones are.
constexpr std::size_t kMostPaired = 3000;
// A line is compared with this many lines beyond it at most.
constexpr std::size_t kMostLooked = 64;
// Directions of lines remembered at once.
constexpr std::size_t kMostDirections = 8;

bool stroked(const Shape &shape) {
    return std::holds_alternative<Line>(shape.geometry) ||
           std::holds_alternative<Circle>(shape.geometry) ||
           std::holds_alternative<Arc>(shape.geometry);
}

// A line as its direction, its distance from the origin across that
// direction, the extent along it, and its pen's width.
struct Across {
    long long direction; // the angle in [0, pi), in millionths of a radian
    double offset, from, to, width;
};

// Two neighbouring lines: how far apart, and their pens' widths.
using Neighbours = std::function<void(double gap, double width, double otherWidth)>;

void keep(std::optional<double> &least, double gap) {
    if (gap > kSame && (!least || gap < *least)) least = gap;
}

// Each line with the nearest line beyond it that runs beside it.
void lineNeighbours(const Sheet &sheet, const Neighbours &visit) {
    std::vector<Across> lines;
    lines.reserve(sheet.shapes.size());
    // The directions met so far: a paper's lines take a few directions,
    // and the angle of each is worked out once.
    struct Direction {
        double dx, dy, length, c, s;
        long long angle;
    };
    std::vector<Direction> known;
    for (const Shape &shape : sheet.shapes) {
        const Line *line = std::get_if<Line>(&shape.geometry);
        if (!line) continue;
        const double dx = line->b.x - line->a.x, dy = line->b.y - line->a.y;
        const double length = std::hypot(dx, dy);
        if (length <= kSame) continue;
        // Parallel to one met within a billionth of a radian: its direction.
        const Direction *d = nullptr;
        for (const Direction &k : known)
            if (std::fabs(dx * k.dy - dy * k.dx) <= 1e-9 * length * k.length) {
                d = &k;
                break;
            }
        if (!d) {
            double angle = std::atan2(dy, dx);
            if (angle < 0) angle += std::numbers::pi;
            long long direction = std::llround(angle * 1e6);
            if (direction >= std::llround(std::numbers::pi * 1e6)) direction = 0;
            const double a = static_cast<double>(direction) / 1e6;
            // Kept while they are few: a paper of many directions (a polar
            // paper's radials) works each out anew.
            if (known.size() >= kMostDirections) known.clear();
            known.push_back({dx, dy, length, std::cos(a), std::sin(a), direction});
            d = &known.back();
        }
        const double c = d->c, s = d->s;
        const long long direction = d->angle;
        const double along0 = c * line->a.x + s * line->a.y, along1 = c * line->b.x + s * line->b.y;
        lines.push_back({direction, -s * line->a.x + c * line->a.y, std::min(along0, along1),
                         std::max(along0, along1), sheet.penOf(shape).width});
    }
    std::sort(lines.begin(), lines.end(), [](const Across &p, const Across &q) {
        return p.direction != q.direction ? p.direction < q.direction : p.offset < q.offset;
    });
    for (std::size_t i = 0; i < lines.size(); ++i)
        for (std::size_t j = i + 1;
             j < lines.size() && j <= i + kMostLooked && lines[j].direction == lines[i].direction;
             ++j) {
            const double gap = lines[j].offset - lines[i].offset;
            if (gap > kSame && std::min(lines[i].to, lines[j].to) >
                                   std::max(lines[i].from, lines[j].from) + kSame) {
                visit(gap, lines[i].width, lines[j].width);
                break;
            }
        }
}

struct Round {
    Point centre;
    double radius, width;
};

// Circles and arcs one inside another, with their mean distance apart.
void circleNeighbours(const Sheet &sheet, const Neighbours &visit) {
    std::vector<Round> rounds;
    for (const Shape &shape : sheet.shapes) {
        const double width = sheet.penOf(shape).width;
        if (const Circle *c = std::get_if<Circle>(&shape.geometry))
            rounds.push_back({c->centre, c->radius, width});
        else if (const Arc *a = std::get_if<Arc>(&shape.geometry))
            rounds.push_back({a->centre, a->radius, width});
    }
    if (rounds.size() <= kMostPaired) {
        // One inside another, however their centres lie (a Smith chart's
        // circles touch at one point): their mean distance apart.
        for (std::size_t i = 0; i < rounds.size(); ++i)
            for (std::size_t j = i + 1; j < rounds.size(); ++j) {
                const Round &p = rounds[i], &q = rounds[j];
                const double d = std::hypot(p.centre.x - q.centre.x, p.centre.y - q.centre.y);
                if (d + std::min(p.radius, q.radius) <= std::max(p.radius, q.radius) + kSame)
                    visit(std::fabs(p.radius - q.radius), p.width, q.width);
            }
        return;
    }
    // Many: the concentric ones, by their centres and radii.
    std::sort(rounds.begin(), rounds.end(), [](const Round &p, const Round &q) {
        const auto px = std::llround(p.centre.x / kSame), qx = std::llround(q.centre.x / kSame);
        const auto py = std::llround(p.centre.y / kSame), qy = std::llround(q.centre.y / kSame);
        return px != qx ? px < qx : py != qy ? py < qy : p.radius < q.radius;
    });
    for (std::size_t i = 1; i < rounds.size(); ++i) {
        const Round &p = rounds[i - 1], &q = rounds[i];
        if (std::llround(p.centre.x / kSame) == std::llround(q.centre.x / kSame) &&
            std::llround(p.centre.y / kSame) == std::llround(q.centre.y / kSame))
            visit(q.radius - p.radius, p.width, q.width);
    }
}

void eachNeighbours(const Sheet &sheet, const Neighbours &visit) {
    lineNeighbours(sheet, visit);
    circleNeighbours(sheet, visit);
}

} // namespace

std::optional<double> narrowestSpacing(const Sheet &sheet) {
    std::optional<double> least;
    eachNeighbours(sheet, [&](double gap, double, double) { keep(least, gap); });
    return least;
}

void checkLineWidths(const Sheet &sheet) {
    double widest = 0;
    for (const Shape &shape : sheet.shapes)
        if (stroked(shape)) widest = std::max(widest, sheet.penOf(shape).width);
    if (widest == 0) return;
    const double side = std::min(sheet.width, sheet.height);
    if (widest > side)
        throw Error("--line-width: lines " + millimetres(widest) +
                    " wide are wider than the sheet (" + millimetres(side) +
                    "): give thinner lines");
    // Two neighbours crowd each other when half of each pen's width is more
    // than the room between them: the worst such pair is named.
    double worst = 1, wide = 0, gap = 0;
    eachNeighbours(sheet, [&](double g, double w, double v) {
        if (g <= kSame) return;
        const double crowding = (w + v) / 2 / g;
        if (crowding > worst) worst = crowding, wide = std::max(w, v), gap = g;
    });
    if (wide > 0)
        throw Error("--line-width: lines " + millimetres(wide) +
                    " wide are wider than the spacing of the lines (" + millimetres(gap) +
                    "): give thinner lines or fewer lines");
}

Kind withLineWidthsChecked(Kind kind) {
    const bool widths = std::any_of(kind.options.begin(), kind.options.end(),
                                    [](const Option &o) { return o.name == "line-width"; });
    if (!widths) return kind;
    kind.build = [build = std::move(kind.build)](const Values &values, double width,
                                                 double height) {
        Sheet sheet = build(values, width, height);
        checkLineWidths(sheet);
        return sheet;
    };
    return kind;
}

} // namespace paper
