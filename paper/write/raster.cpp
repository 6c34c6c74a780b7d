#include "paper/write/raster.h"

#include "paper/units.h"
#include "paper/write/helvetica.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace paper {

namespace {

constexpr double kPi = std::numbers::pi;

struct Span {
    double left, right; // pixels whose centre is in [left, right)
};

// The x range where a x + b lies in [low, high], intersected into `span`.
void constrain(Span &span, double a, double b, double low, double high) {
    if (a == 0) {
        if (b < low || b >= high) span = {1, 0};
        return;
    }
    double x0 = (low - b) / a, x1 = (high - b) / a;
    if (x0 > x1) std::swap(x0, x1);
    span.left = std::max(span.left, x0);
    span.right = std::min(span.right, x1);
}

void widen(Span &span, const Span &other) {
    if (other.right <= other.left) return;
    if (span.right <= span.left) {
        span = other;
        return;
    }
    span.left = std::min(span.left, other.left);
    span.right = std::max(span.right, other.right);
}

Span disc(double cx, double cy, double r, double y) {
    const double e = y - cy;
    if (std::fabs(e) >= r) return {1, 0};
    const double w = std::sqrt(r * r - e * e);
    return {cx - w, cx + w};
}

} // namespace

// A dash pattern in pixels: the dashes of one period, [from, to] from its
// start.
struct Raster::Dash {
    double period = 0;
    std::vector<std::pair<double, double>> on;
};

namespace {

// A capsule: the points within h of the segment a to b. Its body on the
// row e below a lies between ax + e kAlong and that + wAlong (along the
// line), and ax + e kAcross -+ wAcross (across).
struct Capsule {
    double ax = 0, ay = 0, bx = 0, by = 0, h = 0, length = 0;
    double kAlong = 0, wAlong = 0, kAcross = 0, wAcross = 0;

    Capsule() = default;
    Capsule(double ax_, double ay_, double bx_, double by_, double h_)
        : ax(ax_), ay(ay_), bx(bx_), by(by_), h(h_) {
        const double dx = bx - ax, dy = by - ay;
        length = std::hypot(dx, dy);
        if (length > 0) {
            // Along: (x - ax) ux + e uy in [0, length]; across: e ux - (x - ax) uy in [-h, h).
            const double ux = dx / length, uy = dy / length;
            if (ux != 0) kAlong = -uy / ux, wAlong = length / ux;
            if (uy != 0) kAcross = ux / uy, wAcross = h / std::fabs(uy);
        }
    }

    // The span of the row whose centre is y; empty when it misses.
    Span span(double y) const {
        // Ends round within h of a and b.
        Span all{1, 0};
        if (std::fabs(y - ay) < h) all = disc(ax, ay, h, y);
        if (std::fabs(y - by) < h) widen(all, disc(bx, by, h, y));
        if (length > 0) {
            const double e = y - ay;
            Span body{-1e300, 1e300};
            if (wAlong != 0) {
                const double from = ax + e * kAlong, to = from + wAlong;
                body = {std::min(from, to), std::max(from, to)};
            } else if (e < 0 || e > length) {
                body = {1, 0}; // a vertical line, this row beyond its ends
            }
            if (wAcross != 0) {
                const double middle = ax + e * kAcross;
                body.left = std::max(body.left, middle - wAcross);
                body.right = std::min(body.right, middle + wAcross);
            } else if (e < -h || e >= h) {
                body = {1, 0}; // a horizontal line, this row beside it
            }
            widen(all, body);
        }
        return all;
    }
};

// A ring: the points within h of the arc of radius r about c from angle
// start through sweep radians (2 pi: whole), with round ends.
struct Ring {
    double cx = 0, cy = 0, r = 0, h = 0, start = 0, sweep = 0;
    // The cosines and sines of its start and end, worked out once.
    double c0 = 1, s0 = 0, c1 = 1, s1 = 0;

    Ring() = default;
    Ring(double cx_, double cy_, double r_, double h_, double start_, double sweep_)
        : cx(cx_), cy(cy_), r(r_), h(h_), start(start_), sweep(sweep_) {
        c0 = std::cos(start), s0 = std::sin(start);
        c1 = std::cos(start + sweep), s1 = std::sin(start + sweep);
    }

    // The spans of the row whose centre is y, each passed to keep (at
    // most 6).
    template <class Keep> void spans(double y, Keep &&keep) const {
        const double e = y - cy, outer = r + h, inner = r - h;
        if (std::fabs(e) < outer) {
            const double a = std::sqrt(outer * outer - e * e);
            Span ring[2];
            int rings = 1;
            if (inner > 0 && std::fabs(e) < inner) {
                const double b = std::sqrt(inner * inner - e * e);
                ring[0] = {cx - a, cx - b};
                ring[1] = {cx + b, cx + a};
                rings = 2;
            } else {
                ring[0] = {cx - a, cx + a};
            }
            if (sweep >= 2 * kPi) {
                for (int i = 0; i < rings; ++i)
                    keep(ring[i]);
                return;
            }
            // Angles count counter-clockwise as seen, y up: the point x of
            // the row is at (x - cx, cy - y). A wedge up to half a turn is
            // where both its sides' half planes meet.
            auto wedge = [&](double fromC, double fromS, double toC, double toS) {
                const double up = cy - y;
                Span w{-1e300, 1e300};
                // cross(u0, P) = c0 up - s0 (x - cx) >= 0; cross(P, u1) = (x - cx) s1 - up c1 >= 0
                constrain(w, -fromS, fromC * up + fromS * cx, 0, 1e300);
                constrain(w, toS, -up * toC - toS * cx, 0, 1e300);
                return w;
            };
            Span allowed[2];
            int ways = 1;
            if (sweep <= kPi) {
                allowed[0] = wedge(c0, s0, c1, s1);
            } else {
                const Span gap = wedge(c1, s1, c0, s0);
                if (gap.right <= gap.left) {
                    allowed[0] = {-1e300, 1e300};
                } else {
                    allowed[0] = {-1e300, gap.left};
                    allowed[1] = {gap.right, 1e300};
                    ways = 2;
                }
            }
            for (int i = 0; i < rings; ++i)
                for (int k = 0; k < ways; ++k)
                    keep(Span{std::max(ring[i].left, allowed[k].left),
                              std::min(ring[i].right, allowed[k].right)});
        }
        // Round ends.
        keep(disc(cx + r * c0, cy - r * s0, h, y));
        keep(disc(cx + r * c1, cy - r * s1, h, y));
    }
};

// Calls each(from, to) for the dashes of a path `length` long that reach
// into [s0, s1] along it, in order: the work is the dashes found, however
// many the path has.
template <class Each>
void dashesWithin(const Raster::Dash &dash, double length, double s0, double s1, Each &&each) {
    s0 = std::max(s0, 0.0);
    s1 = std::min(s1, length);
    if (s1 < s0) return;
    for (double cycle = std::max(0.0, std::floor(s0 / dash.period) - 1);; ++cycle) {
        const double base = cycle * dash.period;
        if (base > s1) return;
        for (const auto &[on, off] : dash.on) {
            const double from = base + on;
            if (from > s1 || from >= length) return;
            const double to = std::min(base + off, length);
            if (to >= s0) each(from, to);
        }
    }
}

} // namespace

struct Raster::Item {
    enum class Type { Capsule, Ring, Disc, Mask };
    Item(Type t, std::uint8_t p) : type(t), pattern(p) {}
    Type type;
    std::uint8_t pattern;    // the palette index in every pixel of a byte
    int top = 0, bottom = 0; // the rows it can reach
    Capsule capsule;         // Capsule: the line, top to bottom
    Ring ring;               // Ring: the arc
    // Disc: centre (ax, ay), radius r. Mask: its top left pixel at (ax, ay),
    // `columns` wide.
    double ax = 0, ay = 0, r = 0;
    std::vector<std::uint8_t> mask;
    int columns = 0;
    // A dashed line or arc: the pattern (an index into dashes_, -1 for
    // none), ruled a dash at a time as the rows meet them. A line's dashes
    // start at (ox, oy) and run along (ux, uy) for `length` pixels; an
    // arc's start at angle a0 and run w radians, or back from a0 + w when
    // reversed.
    int dash = -1;
    double ox = 0, oy = 0, ux = 0, uy = 0, length = 0, a0 = 0, w = 0;
    bool reversed = false;

    // Rules rows first .. last of it (within top .. bottom): each span of
    // a row passed to paint(y, span). A dashed item's dashes are found once
    // for the rows, and each ruled in the rows it reaches.
    template <class Paint>
    void rule(int first, int last, const std::vector<Dash> &dashes, Paint &&paint) const;
};

namespace {

// The rows a ring reaches, first and last (before clipping to the image):
// as far up and down as its ends, or its circle's top and bottom where it
// passes them.
std::pair<double, double> ringRows(const Ring &ring) {
    double high = ring.cy - ring.r, low = ring.cy + ring.r;
    if (ring.sweep < 2 * kPi) {
        auto passes = [&](double angle) {
            return std::fmod(std::fmod(angle - ring.start, 2 * kPi) + 2 * kPi, 2 * kPi) <=
                   ring.sweep;
        };
        const double y0 = ring.cy - ring.r * ring.s0, y1 = ring.cy - ring.r * ring.s1;
        high = passes(kPi / 2) ? high : std::min(y0, y1);
        low = passes(3 * kPi / 2) ? low : std::max(y0, y1);
    }
    return {high - ring.h, low + ring.h};
}

// The rows from .. to of a shape that reaches rows top .. bottom (in
// pixels), as the items count them.
std::pair<int, int> rowsOf(double top, double bottom, int first, int last) {
    return {std::max(first, static_cast<int>(std::floor(top - 0.5))),
            std::min(last, static_cast<int>(std::ceil(bottom)))};
}

} // namespace

template <class Paint>
void Raster::Item::rule(int first, int last, const std::vector<Dash> &dashes, Paint &&paint) const {
    auto each = [&](int y, auto &&spansOf) {
        spansOf(y + 0.5, [&](const Span &span) { paint(y, span); });
    };
    if (dash < 0 || type == Type::Disc) {
        for (int y = first; y <= last; ++y)
            each(y, [&](double centre, auto &&keep) {
                if (type == Type::Disc)
                    keep(disc(ax, ay, r, centre));
                else if (type == Type::Capsule)
                    keep(capsule.span(centre));
                else
                    ring.spans(centre, keep);
            });
        return;
    }
    const Dash &pattern = dashes[static_cast<std::size_t>(dash)];
    // The middle line's points within h of the rows' centres.
    const double h = type == Type::Capsule ? capsule.h : ring.h;
    const double high = first + 0.5 - h, low = last + 0.5 + h;
    if (type == Type::Capsule) {
        double s0 = 0, s1 = length;
        if (std::fabs(uy) > 1e-12) {
            s0 = (high - oy) / uy, s1 = (low - oy) / uy;
            if (s0 > s1) std::swap(s0, s1);
        } else if (oy < high || oy > low) {
            return;
        }
        dashesWithin(pattern, length, s0, s1, [&](double from, double to) {
            Point p{ox + from * ux, oy + from * uy}, q{ox + to * ux, oy + to * uy};
            // Top to bottom, left to right, as a solid line is.
            if (q.y < p.y || (q.y == p.y && q.x < p.x)) std::swap(p, q);
            const Capsule piece(p.x, p.y, q.x, q.y, h);
            const auto [top, bottom] = rowsOf(p.y - h, q.y + h, first, last);
            for (int y = top; y <= bottom; ++y)
                each(y, [&](double centre, auto &&keep) { keep(piece.span(centre)); });
        });
        return;
    }
    // A ring: the angles (counter-clockwise, y up) where its middle circle
    // comes within h of the rows, right of its centre and left.
    const double radius = ring.r;
    if (!(radius > 0)) return;
    const double lo = std::max(-1.0, (ring.cy - low) / radius),
                 hi = std::min(1.0, (ring.cy - high) / radius);
    if (lo > hi) return;
    auto piece = [&](double from, double to) {
        const double f = from / radius, t = to / radius;
        const Ring arc(ring.cx, ring.cy, radius, h, reversed ? a0 + w - t : a0 + f, t - f);
        const auto [reach0, reach1] = ringRows(arc);
        const auto [top, bottom] = rowsOf(reach0, reach1, first, last);
        for (int y = top; y <= bottom; ++y)
            each(y, [&](double centre, auto &&keep) { arc.spans(centre, keep); });
    };
    const double right0 = std::asin(lo), right1 = std::asin(hi);
    for (const auto &[start, end] :
         {std::pair{right0, right1}, std::pair{kPi - right1, kPi - right0}}) {
        // Along the path from its start, the range wrapped once.
        const double along = reversed ? a0 + w - end : start - a0;
        const double from = std::fmod(std::fmod(along, 2 * kPi) + 2 * kPi, 2 * kPi);
        const double to = from + (end - start);
        dashesWithin(pattern, length, from * radius, to * radius, piece);
        if (to > 2 * kPi) dashesWithin(pattern, length, 0, (to - 2 * kPi) * radius, piece);
    }
}

namespace {

// Pixels first .. last - 1 of a packed row of `depth` bits a pixel set to
// the index that `pattern` repeats.
inline void fill(std::uint8_t *row, int depth, int first, int last, std::uint8_t pattern) {
    if (last <= first) return;
    const int firstBit = first * depth, endBit = last * depth;
    const int firstByte = firstBit >> 3, lastByte = (endBit - 1) >> 3;
    const auto head = static_cast<std::uint8_t>(0xFF >> (firstBit & 7));
    const auto tail = static_cast<std::uint8_t>(0xFF << (7 - ((endBit - 1) & 7)));
    auto put = [&](int byte, std::uint8_t m) {
        row[byte] = static_cast<std::uint8_t>((row[byte] & ~m) | (pattern & m));
    };
    if (firstByte == lastByte) {
        put(firstByte, head & tail);
        return;
    }
    put(firstByte, head);
    if (lastByte > firstByte + 1)
        std::memset(row + firstByte + 1, pattern,
                    static_cast<std::size_t>(lastByte - firstByte - 1));
    put(lastByte, tail);
}

} // namespace

Raster::~Raster() = default;

Raster::Raster(const Sheet &sheet, double dpi) {
    const double scale = dpi / 25.4; // pixels a mm
    width_ = static_cast<int>(std::lround(sheet.width * scale));
    height_ = static_cast<int>(std::lround(sheet.height * scale));
    palette_.push_back({255, 255, 255});
    std::vector<std::uint8_t> indexOfPen; // as a byte of that index in every pixel
    for (const Pen &pen : sheet.pens) {
        auto found = std::find(palette_.begin(), palette_.end(), pen.color);
        if (found == palette_.end()) {
            if (palette_.size() == 256) throw Error("a PNG image holds at most 255 colours");
            palette_.push_back(pen.color);
            found = palette_.end() - 1;
        }
        indexOfPen.push_back(static_cast<std::uint8_t>(found - palette_.begin()));
    }
    depth_ = palette_.size() <= 2 ? 1 : palette_.size() <= 4 ? 2 : palette_.size() <= 16 ? 4 : 8;
    for (std::uint8_t &index : indexOfPen) {
        std::uint8_t pattern = 0;
        for (int k = 0; k < 8 / depth_; ++k)
            pattern = static_cast<std::uint8_t>(pattern << depth_ | index);
        index = pattern;
    }
    stride_ = (static_cast<std::size_t>(width_) * depth_ + 7) / 8;

    // Each pen's dash pattern in pixels, an odd one repeated to make it
    // even (as PDF and SVG repeat it).
    std::vector<int> dashOfPen;
    for (const Pen &pen : sheet.pens) {
        Dash dash;
        std::vector<double> lengths;
        for (int twice = 0; twice < (pen.dash.size() % 2 ? 2 : 1); ++twice)
            for (double d : pen.dash)
                lengths.push_back(d * scale);
        for (std::size_t k = 0; k < lengths.size(); ++k) {
            if (k % 2 == 0) dash.on.push_back({dash.period, dash.period + lengths[k]});
            dash.period += lengths[k];
        }
        if (!(dash.period > 0)) {
            dashOfPen.push_back(-1);
            continue;
        }
        dashOfPen.push_back(static_cast<int>(dashes_.size()));
        dashes_.push_back(std::move(dash));
    }

    for (const Shape &shape : sheet.shapes) {
        const Pen &pen = sheet.penOf(shape);
        const std::uint8_t pattern = indexOfPen[shape.pen];
        const int dash = dashOfPen[shape.pen];
        const double h = std::max(pen.width * scale / 2, 0.5);
        auto ring = [&](double cx, double cy, double radius, double start, double sweep) {
            // Degrees to radians, the sweep made positive; a dash pattern
            // runs along the curve from its start.
            double a0 = start * kPi / 180, w = sweep * kPi / 180;
            const bool reversed = w < 0;
            if (reversed) a0 += w, w = -w;
            Item item(Item::Type::Ring, pattern);
            if (w >= 2 * kPi && dash < 0) {
                item.ring = Ring(cx, cy, radius, h, 0, 2 * kPi);
            } else {
                w = std::min(w, 2 * kPi);
                item.ring = Ring(cx, cy, radius, h, a0, w);
                if (dash >= 0) {
                    item.dash = dash, item.a0 = a0, item.w = w, item.reversed = reversed;
                    item.length = w * radius;
                }
            }
            add(std::move(item));
        };
        std::visit(
            [&](const auto &g) {
                using G = std::decay_t<decltype(g)>;
                if constexpr (std::is_same_v<G, Line>) {
                    const double ax = g.a.x * scale, ay = g.a.y * scale;
                    const double bx = g.b.x * scale, by = g.b.y * scale;
                    const double length = std::hypot(bx - ax, by - ay);
                    if (dash >= 0 && !(length > 0)) return; // no dash fits
                    // Top to bottom, left to right: the same line rules the
                    // same pixels whichever way it was drawn.
                    Point p{ax, ay}, q{bx, by};
                    if (q.y < p.y || (q.y == p.y && q.x < p.x)) std::swap(p, q);
                    Item item(Item::Type::Capsule, pattern);
                    item.capsule = Capsule(p.x, p.y, q.x, q.y, h);
                    if (dash >= 0) {
                        // The dashes start at the line's first point.
                        item.dash = dash, item.ox = ax, item.oy = ay, item.length = length;
                        item.ux = (bx - ax) / length, item.uy = (by - ay) / length;
                    }
                    add(std::move(item));
                } else if constexpr (std::is_same_v<G, Circle>) {
                    ring(g.centre.x * scale, g.centre.y * scale, g.radius * scale, 0, 360);
                } else if constexpr (std::is_same_v<G, Arc>) {
                    ring(g.centre.x * scale, g.centre.y * scale, g.radius * scale, g.start,
                         g.sweep);
                } else if constexpr (std::is_same_v<G, Dot>) {
                    // Half the diagonal of a pixel reaches a pixel's centre
                    // wherever the dot falls.
                    const double radius = std::max(g.diameter * scale / 2, 0.71);
                    Item item(Item::Type::Disc, pattern);
                    item.ax = g.centre.x * scale, item.ay = g.centre.y * scale, item.r = radius;
                    add(std::move(item));
                } else {
                    if (!QGuiApplication::instance())
                        throw Error("text in a PNG image needs the fonts of a Qt application");
                    QFont font(QStringLiteral("Helvetica"));
                    font.setPixelSize(std::max(1, static_cast<int>(std::lround(g.size * scale))));
                    // Glyphs hinted to whole pixels, as a picture of two
                    // colours needs them: a thin stem is not lost between
                    // pixels.
                    font.setStyleStrategy(QFont::NoAntialias);
                    const QString text = QString::fromStdString(g.text);
                    // The middle of the capitals at the text's centre, as a
                    // PDF and an SVG place it.
                    const QFontMetricsF metrics(font);
                    const double advance = metrics.horizontalAdvance(text);
                    const int w = static_cast<int>(std::ceil(advance)) + 4;
                    const int rows =
                        static_cast<int>(std::ceil(metrics.ascent() + metrics.descent())) + 2;
                    QImage image(w, rows, QImage::Format_Alpha8);
                    image.fill(0);
                    {
                        QPainter painter(&image);
                        painter.setFont(font);
                        painter.setPen(Qt::black);
                        painter.drawText(QPointF(2, 1 + metrics.ascent()), text);
                    }
                    Item item(Item::Type::Mask, pattern);
                    item.columns = w;
                    const double baseline = (g.centre.y + kCapHeight * g.size / 2) * scale;
                    item.ax = std::round(g.centre.x * scale - advance / 2 - 2);
                    item.ay = std::round(baseline - 1 - metrics.ascent());
                    for (int y = 0; y < rows; ++y)
                        for (int x = 0; x < w; ++x)
                            item.mask.push_back(image.constScanLine(y)[x] >= 128);
                    add(std::move(item));
                }
            },
            shape.geometry);
    }
    pending_.resize(items_.size());
    for (std::size_t i = 0; i < items_.size(); ++i)
        pending_[i] = i;
    std::stable_sort(pending_.begin(), pending_.end(),
                     [&](std::size_t a, std::size_t b) { return items_[a].top < items_[b].top; });
}

void Raster::add(Item item) {
    double top = 0, bottom = 0;
    switch (item.type) {
    case Item::Type::Capsule:
        top = std::min(item.capsule.ay, item.capsule.by) - item.capsule.h;
        bottom = std::max(item.capsule.ay, item.capsule.by) + item.capsule.h;
        break;
    case Item::Type::Ring:
        std::tie(top, bottom) = ringRows(item.ring);
        break;
    case Item::Type::Disc:
        top = item.ay - item.r;
        bottom = item.ay + item.r;
        break;
    case Item::Type::Mask:
        top = item.ay;
        bottom = item.ay + static_cast<double>(item.mask.size() / item.columns);
        break;
    }
    if (!(bottom >= 0 && top < height_)) return;
    item.top = static_cast<int>(std::max(0.0, std::floor(top - 0.5)));
    item.bottom = static_cast<int>(std::min(height_ - 1.0, std::ceil(bottom)));
    items_.push_back(std::move(item));
}

void Raster::band(int top, int rows, std::uint8_t *bits) {
    std::memset(bits, 0, stride_ * static_cast<std::size_t>(rows));
    const int end = top + rows;
    // The items that start in this band join those still going, in the
    // order they were drawn.
    bool joined = false;
    while (next_ < pending_.size() && items_[pending_[next_]].top < end) {
        active_.push_back(pending_[next_++]);
        joined = true;
    }
    if (joined) std::sort(active_.begin(), active_.end());
    for (std::size_t i : active_) {
        const Item &item = items_[i];
        const int from = std::max(top, item.top), to = std::min(end - 1, item.bottom);
        auto row = [&](int y) { return bits + stride_ * static_cast<std::size_t>(y - top); };
        if (item.type == Item::Type::Mask) {
            for (int y = from; y <= to; ++y) {
                const int maskRow = y - static_cast<int>(item.ay);
                if (maskRow < 0 || maskRow >= static_cast<int>(item.mask.size()) / item.columns)
                    continue;
                for (int x = 0; x < item.columns; ++x) {
                    const int column = static_cast<int>(item.ax) + x;
                    if (item.mask[static_cast<std::size_t>(maskRow * item.columns + x)] &&
                        column >= 0 && column < width_)
                        fill(row(y), depth_, column, column + 1, item.pattern);
                }
            }
            continue;
        }
        item.rule(from, to, dashes_, [&](int y, const Span &span) {
            // The pixels whose centres lie in [left, right).
            const double left = std::max(0.0, std::ceil(span.left - 0.5));
            const double right = std::min(static_cast<double>(width_), std::ceil(span.right - 0.5));
            if (right > left)
                fill(row(y), depth_, static_cast<int>(left), static_cast<int>(right), item.pattern);
        });
    }
    std::erase_if(active_, [&](std::size_t i) { return items_[i].bottom < end; });
}

} // namespace paper
