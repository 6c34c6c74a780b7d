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

struct Raster::Item {
    enum class Type { Capsule, Ring, Disc, Mask };
    Item(Type t, std::uint8_t p) : type(t), pattern(p) {}
    Type type;
    std::uint8_t pattern;    // the palette index in every pixel of a byte
    int top = 0, bottom = 0; // the rows it can reach
    // Capsule: a to b, half width h. Ring: centre a, radius r, half width
    // h, from angle start through sweep radians (2 pi: whole). Disc: centre
    // a, radius r. Mask: its top left pixel at a, `columns` wide.
    double ax = 0, ay = 0, bx = 0, by = 0, h = 0, r = 0, start = 0, sweep = 0;
    // A ring's cosines and sines of its start and end, worked out once.
    double c0 = 1, s0 = 0, c1 = 1, s1 = 0;
    // A capsule's body on the row e below a: between ax + e kAlong and
    // that + wAlong (along the line), and ax + e kAcross -+ wAcross (across).
    double kAlong = 0, wAlong = 0, kAcross = 0, wAcross = 0;
    std::vector<std::uint8_t> mask;
    int columns = 0;

    static Item capsule(double ax, double ay, double bx, double by, double h);
    // The spans of row y (its centre) this item covers; at most 6.
    int spans(double y, Span *out) const;
};

Raster::Item Raster::Item::capsule(double ax, double ay, double bx, double by, double h) {
    Item item(Type::Capsule, 0);
    item.ax = ax, item.ay = ay, item.bx = bx, item.by = by, item.h = h;
    const double dx = bx - ax, dy = by - ay, length = std::hypot(dx, dy);
    if (length > 0) {
        // Along: (x - ax) ux + e uy in [0, length]; across: e ux - (x - ax) uy in [-h, h).
        const double ux = dx / length, uy = dy / length;
        if (ux != 0) item.kAlong = -uy / ux, item.wAlong = length / ux;
        if (uy != 0) item.kAcross = ux / uy, item.wAcross = h / std::fabs(uy);
        item.r = length;
    }
    return item;
}

int Raster::Item::spans(double y, Span *out) const {
    int n = 0;
    auto keep = [&](Span s) {
        if (s.right > s.left) out[n++] = s;
    };
    switch (type) {
    case Type::Disc:
        keep(disc(ax, ay, r, y));
        return n;
    case Type::Capsule: {
        // r holds the length; ends round within h of a and b.
        Span all{1, 0};
        if (std::fabs(y - ay) < h) all = disc(ax, ay, h, y);
        if (std::fabs(y - by) < h) widen(all, disc(bx, by, h, y));
        if (r > 0) {
            const double e = y - ay;
            Span body{-1e300, 1e300};
            if (wAlong != 0) {
                const double from = ax + e * kAlong, to = from + wAlong;
                body = {std::min(from, to), std::max(from, to)};
            } else if (e < 0 || e > r) {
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
        keep(all);
        return n;
    }
    case Type::Ring: {
        const double e = y - ay, outer = r + h, inner = r - h;
        if (std::fabs(e) < outer) {
            const double a = std::sqrt(outer * outer - e * e);
            Span ring[2];
            int rings = 1;
            if (inner > 0 && std::fabs(e) < inner) {
                const double b = std::sqrt(inner * inner - e * e);
                ring[0] = {ax - a, ax - b};
                ring[1] = {ax + b, ax + a};
                rings = 2;
            } else {
                ring[0] = {ax - a, ax + a};
            }
            if (sweep >= 2 * kPi) {
                for (int i = 0; i < rings; ++i)
                    keep(ring[i]);
                return n;
            }
            // Angles count counter-clockwise as seen, y up: the point x of
            // the row is at (x - ax, ay - y). A wedge up to half a turn is
            // where both its sides' half planes meet.
            auto wedge = [&](double c0, double s0, double c1, double s1) {
                const double up = ay - y;
                Span w{-1e300, 1e300};
                // cross(u0, P) = c0 up - s0 (x - ax) >= 0; cross(P, u1) = (x - ax) s1 - up c1 >= 0
                constrain(w, -s0, c0 * up + s0 * ax, 0, 1e300);
                constrain(w, s1, -up * c1 - s1 * ax, 0, 1e300);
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
                    keep({std::max(ring[i].left, allowed[k].left),
                          std::min(ring[i].right, allowed[k].right)});
        }
        // Round ends.
        keep(disc(ax + r * c0, ay - r * s0, h, y));
        keep(disc(ax + r * c1, ay - r * s1, h, y));
        return n;
    }
    case Type::Mask:
        break;
    }
    return n;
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

// The pieces of a dashed path `length` long: [from, to] along it.
std::vector<std::pair<double, double>> dashes(double length, const std::vector<double> &dash) {
    std::vector<std::pair<double, double>> pieces;
    if (dash.empty()) return {{0, length}};
    double total = 0;
    for (double d : dash)
        total += d;
    if (!(total > 0)) return {{0, length}};
    double at = 0;
    for (std::size_t k = 0; at < length; k = (k + 1) % dash.size()) {
        if (k % 2 == 0) pieces.push_back({at, std::min(at + dash[k], length)});
        at += dash[k];
    }
    return pieces;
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

    for (const Shape &shape : sheet.shapes) {
        const Pen &pen = sheet.penOf(shape);
        const std::uint8_t pattern = indexOfPen[shape.pen];
        const double h = std::max(pen.width * scale / 2, 0.5);
        auto ringPiece = [&](double cx, double cy, double radius, double from, double through) {
            Item item(Item::Type::Ring, pattern);
            item.ax = cx, item.ay = cy, item.h = h, item.r = radius, item.start = from;
            item.sweep = through;
            add(std::move(item));
        };
        auto ring = [&](double cx, double cy, double radius, double start, double sweep) {
            // Degrees to radians, the sweep made positive; a dash pattern
            // cuts it into pieces along the curve.
            double a0 = start * kPi / 180, w = sweep * kPi / 180;
            if (w < 0) a0 += w, w = -w;
            if (w >= 2 * kPi && pen.dash.empty()) {
                ringPiece(cx, cy, radius, 0, 2 * kPi);
                return;
            }
            w = std::min(w, 2 * kPi);
            const double length = w * radius;
            std::vector<double> dash;
            for (double d : pen.dash)
                dash.push_back(d * scale);
            for (auto [from, to] : dashes(length, dash)) {
                const double f = radius > 0 ? from / radius : 0, t = radius > 0 ? to / radius : 0;
                ringPiece(cx, cy, radius, sweep < 0 ? a0 + w - t : a0 + f, t - f);
            }
        };
        std::visit(
            [&](const auto &g) {
                using G = std::decay_t<decltype(g)>;
                if constexpr (std::is_same_v<G, Line>) {
                    const double ax = g.a.x * scale, ay = g.a.y * scale;
                    const double bx = g.b.x * scale, by = g.b.y * scale;
                    const double length = std::hypot(bx - ax, by - ay);
                    std::vector<double> dash;
                    for (double d : pen.dash)
                        dash.push_back(d * scale);
                    for (auto [from, to] : dashes(length, dash)) {
                        const double f = length > 0 ? from / length : 0;
                        const double t = length > 0 ? to / length : 0;
                        Point p{ax + f * (bx - ax), ay + f * (by - ay)};
                        Point q{ax + t * (bx - ax), ay + t * (by - ay)};
                        // Top to bottom, left to right: the same line rules
                        // the same pixels whichever way it was drawn.
                        if (q.y < p.y || (q.y == p.y && q.x < p.x)) std::swap(p, q);
                        Item item = Item::capsule(p.x, p.y, q.x, q.y, h);
                        item.pattern = pattern;
                        add(std::move(item));
                    }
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
        top = std::min(item.ay, item.by) - item.h;
        bottom = std::max(item.ay, item.by) + item.h;
        break;
    case Item::Type::Ring: {
        item.c0 = std::cos(item.start), item.s0 = std::sin(item.start);
        item.c1 = std::cos(item.start + item.sweep), item.s1 = std::sin(item.start + item.sweep);
        // An arc reaches as far up and down as its ends, or its circle's
        // top and bottom where it passes them.
        double high = item.ay - item.r, low = item.ay + item.r;
        if (item.sweep < 2 * kPi) {
            auto passes = [&](double angle) {
                return std::fmod(std::fmod(angle - item.start, 2 * kPi) + 2 * kPi, 2 * kPi) <=
                       item.sweep;
            };
            const double y0 = item.ay - item.r * item.s0, y1 = item.ay - item.r * item.s1;
            high = passes(kPi / 2) ? high : std::min(y0, y1);
            low = passes(3 * kPi / 2) ? low : std::max(y0, y1);
        }
        top = high - item.h;
        bottom = low + item.h;
        break;
    }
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
    Span spans[6];
    for (std::size_t i : active_) {
        const Item &item = items_[i];
        const int from = std::max(top, item.top), to = std::min(end - 1, item.bottom);
        for (int y = from; y <= to; ++y) {
            std::uint8_t *row = bits + stride_ * static_cast<std::size_t>(y - top);
            if (item.type == Item::Type::Mask) {
                const int maskRow = y - static_cast<int>(item.ay);
                if (maskRow < 0 || maskRow >= static_cast<int>(item.mask.size()) / item.columns)
                    continue;
                for (int x = 0; x < item.columns; ++x) {
                    const int column = static_cast<int>(item.ax) + x;
                    if (item.mask[static_cast<std::size_t>(maskRow * item.columns + x)] &&
                        column >= 0 && column < width_)
                        fill(row, depth_, column, column + 1, item.pattern);
                }
                continue;
            }
            const int n = item.spans(y + 0.5, spans);
            for (int k = 0; k < n; ++k) {
                // The pixels whose centres lie in [left, right).
                const double left = std::max(0.0, std::ceil(spans[k].left - 0.5));
                const double right =
                    std::min(static_cast<double>(width_), std::ceil(spans[k].right - 0.5));
                if (right > left)
                    fill(row, depth_, static_cast<int>(left), static_cast<int>(right),
                         item.pattern);
            }
        }
    }
    std::erase_if(active_, [&](std::size_t i) { return items_[i].bottom < end; });
}

} // namespace paper
