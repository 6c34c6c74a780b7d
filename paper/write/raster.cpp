#include "paper/write/raster.h"

#include "paper/units.h"
#include "paper/write/glyphs.h"
#include "paper/write/helvetica.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <optional>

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

// The pixel that holds x (far off the sheet: one far enough), without a
// call to the maths library: this is the rasteriser's inner loop.
inline int pixelOf(double x) {
    if (!(x >= -1e9)) return -1000000000;
    if (!(x <= 1e9)) return 1000000000;
    const int whole = static_cast<int>(x); // towards zero
    return whole - (x < whole);
}

// The first pixel of a run of `run` pixels about `centre`: the run is as
// near centred as whole pixels allow, wherever the centre falls. Centres a
// whole number of pixels apart, as a cell of whole pixels puts them, give
// runs that far apart even where a rounding error puts one a hair short.
inline int runStart(double centre, int run) {
    return pixelOf(centre - run / 2.0 + 0.5 + 1e-7);
}

// Pixel x of a packed row of `depth` bits a pixel set to the index that
// `pattern` repeats.
inline void put(std::uint8_t *row, int depth, int x, std::uint8_t pattern) {
    const int bit = x * depth;
    const auto mask = static_cast<std::uint8_t>(((1 << depth) - 1) << (8 - depth - (bit & 7)));
    row[bit >> 3] = static_cast<std::uint8_t>((row[bit >> 3] & ~mask) | (pattern & mask));
}

// The first of first .. end - 1 where `yes` holds, or end: `yes` holds from
// somewhere on.
template <class Yes> int firstWhere(int first, int end, const Yes &yes) {
    while (first < end) {
        const int middle = first + (end - first) / 2;
        if (yes(middle))
            end = middle;
        else
            first = middle + 1;
    }
    return first;
}

// The same, looked for first near `guess`.
template <class Yes> int firstWhereNear(int first, int end, double guess, const Yes &yes) {
    int x = std::isfinite(guess)
                ? static_cast<int>(std::clamp(std::ceil(guess), double(first), double(end)))
                : first;
    for (int step = 0; step < 3; ++step) {
        if (x < end && !yes(x))
            ++x; // it is further on
        else if (x > first && yes(x - 1))
            --x; // it is further back
        else
            return x;
    }
    return firstWhere(first, end, yes);
}

// How much of pixel (x, y) lies in the disc of `radius` about (c, c).
double coverage(int x, int y, double c, double radius) {
    constexpr int kSteps = 16;
    double area = 0;
    for (int k = 0; k < kSteps; ++k) {
        const double e = y + (k + 0.5) / kSteps - c;
        if (std::fabs(e) >= radius) continue;
        const double w = std::sqrt(radius * radius - e * e);
        area += std::max(0.0, std::min(x + 1.0, c + w) - std::max<double>(x, c - w));
    }
    return area / kSteps;
}

} // namespace

// A dash pattern in pixels: the dashes of one period, [from, to] from its
// start.
struct Raster::Dash {
    double period = 0;
    std::vector<std::pair<double, double>> on;
};

namespace {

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

struct Raster::Run {
    int left, right; // pixels left .. right - 1
};

struct Raster::Item {
    // Steep: a line's run of `run` pixels in each of rows first .. last,
    // about ax + (y + 0.5 - ay) slope in row y. Flat: its run in each of
    // columns first .. last, about ay + (x + 0.5 - ax) slope in column x.
    // Ring: a circle or arc (Ring). Stamp: a dot. Mask: text.
    enum class Type { Steep, Flat, Ring, Stamp, Mask };
    Item(Type t, std::uint8_t p) : type(t), pattern(p) {}
    Type type;
    std::uint8_t pattern;    // the palette index in every pixel of a byte
    int top = 0, bottom = 0; // the rows it can reach
    double ax = 0, ay = 0, slope = 0;
    int run = 0, first = 0, last = -1;
    // A flat line's run in column x starts at row lift + x slope (rounded
    // down); inverse is 1 / slope.
    double lift = 0, inverse = 0;
    // A ring: centre a, radius r, half width h, from angle start through
    // sweep radians (2 pi: whole), with the cosines and sines of its ends.
    double r = 0, h = 0, start = 0, sweep = 0;
    double c0 = 1, s0 = 0, c1 = 1, s1 = 0;
    // The round ends of a line or an arc, or a dot: `ends` stamps whose top
    // left pixels are (endX, endY).
    const Stamp *stamp = nullptr;
    int ends = 0, endX[2] = {0, 0}, endY[2] = {0, 0};
    // Text: its pixels, `columns` wide, the top left one at (endX, endY).
    std::vector<std::uint8_t> mask;
    int columns = 0;
    // A dashed line or arc: its pattern (an index into dashes_, -1 for
    // none), its dashes made and ruled as the rows meet them. A line's
    // dashes start at (ox, oy) and run along (ux, uy) for `length` pixels;
    // an arc's (about a, radius r) start at angle a0 and run w radians, or
    // back from a0 + w when reversed. `across`: the pen's pixels.
    int dash = -1, across = 1;
    double ox = 0, oy = 0, ux = 0, uy = 0, length = 0, a0 = 0, w = 0;
    bool reversed = false;

    // The first row of a flat line's run in column x.
    int flatTop(int x) const { return pixelOf(lift + x * slope); }
    // The spans of a ring in row y (its centre), at most 4.
    int ringSpans(double y, Span *out) const;

    // A line from p to q, `across` pixels wide, its round ends `stamp`.
    static Item line(Point p, Point q, std::uint8_t pattern, int across, const Stamp *stamp);
    // An arc about (cx, cy) (a pixel corner) from angle `from` through
    // `through` radians, `across` pixels wide, its round ends `stamp`.
    static Item ring(double cx, double cy, double radius, double from, double through,
                     std::uint8_t pattern, int across, const Stamp *stamp);
    // The rows it reaches, clipped to an image `height` high; false when
    // it reaches none.
    bool reach(int height);

  private:
    void stampAt(const Stamp *pixels, Point p) {
        stamp = pixels;
        endX[ends] = runStart(p.x, static_cast<int>(pixels->size()));
        endY[ends] = runStart(p.y, static_cast<int>(pixels->size()));
        ++ends;
    }
};

Raster::Item Raster::Item::line(Point p, Point q, std::uint8_t pattern, int across,
                                const Stamp *stamp) {
    const double dx = q.x - p.x, dy = q.y - p.y, length = std::hypot(dx, dy);
    const bool steep = std::fabs(dy) >= std::fabs(dx);
    // Top to bottom or left to right: the same line rules the same
    // pixels whichever way it was drawn.
    if (steep ? dy < 0 : dx < 0) std::swap(p, q);
    Item item(steep ? Type::Steep : Type::Flat, pattern);
    item.ax = p.x, item.ay = p.y, item.across = across;
    if (length > 0) {
        // As many pixels in a row (or column) as the pen's width across
        // the line takes there.
        const double along = steep ? std::fabs(dy) : std::fabs(dx);
        item.run = static_cast<int>(std::clamp(std::lround(across * length / along), 1L, 1L << 20));
        item.slope = steep ? dx / dy : dy / dx;
        item.lift = p.y + (0.5 - p.x) * item.slope - item.run / 2.0 + 0.5;
        item.inverse = item.slope != 0 ? 1 / item.slope : 0;
        // The rows (columns) whose centres lie between the ends.
        const double from = steep ? p.y : p.x, to = steep ? q.y : q.x;
        item.first = pixelOf(from);
        item.first += item.first + 0.5 < from;
        item.last = pixelOf(to);
        item.last -= item.last + 0.5 > to;
    }
    item.stampAt(stamp, p);
    if (length > 0) item.stampAt(stamp, q);
    return item;
}

Raster::Item Raster::Item::ring(double cx, double cy, double radius, double from, double through,
                                std::uint8_t pattern, int across, const Stamp *stamp) {
    Item item(Type::Ring, pattern);
    item.ax = cx, item.ay = cy, item.h = across / 2.0, item.r = radius, item.across = across;
    item.start = from, item.sweep = through;
    item.c0 = std::cos(from), item.s0 = std::sin(from);
    item.c1 = std::cos(from + through), item.s1 = std::sin(from + through);
    if (through < 2 * kPi) {
        item.stampAt(stamp, {cx + radius * item.c0, cy - radius * item.s0});
        item.stampAt(stamp, {cx + radius * item.c1, cy - radius * item.s1});
    }
    return item;
}

int Raster::Item::ringSpans(double y, Span *out) const {
    int n = 0;
    auto keep = [&](Span s) {
        if (s.right > s.left) out[n++] = s;
    };
    const double e = y - ay, outer = r + h, inner = r - h;
    if (std::fabs(e) >= outer) return 0;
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
    // Angles count counter-clockwise as seen, y up: the point x of the row
    // is at (x - ax, ay - y). A wedge up to half a turn is where both its
    // sides' half planes meet.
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
    return n;
}

void Raster::flat(const Item &item, int top, int end, std::uint8_t *bits) const {
    // The columns whose run reaches a row of the band: those whose run
    // starts above the band's end and ends below its top, the starts
    // moving one way along the line. Where a column's start passes t: its
    // row lift + x slope reaches t + 1.
    const int past = item.last + 1, above = top - item.run, below = end - 1;
    auto near = [&](int t) { return (t + 1 - item.lift) * item.inverse; };
    int left = item.first, right = past;
    if (item.slope > 0) {
        left = firstWhereNear(item.first, past, near(above),
                              [&](int x) { return item.flatTop(x) > above; });
        right =
            firstWhereNear(left, past, near(below), [&](int x) { return item.flatTop(x) > below; });
    } else if (item.slope < 0) {
        left = firstWhereNear(item.first, past, near(below),
                              [&](int x) { return item.flatTop(x) <= below; });
        right = firstWhereNear(left, past, near(above),
                               [&](int x) { return item.flatTop(x) <= above; });
    } else if (const int s = item.flatTop(item.first); s > below || s <= above) {
        return;
    }
    for (int x = std::max(left, 0); x < std::min(right, width_); ++x) {
        const int start = item.flatTop(x);
        for (int y = std::max(start, top); y < std::min(start + item.run, end); ++y)
            put(bits + stride_ * static_cast<std::size_t>(y - top), depth_, x, item.pattern);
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

std::vector<int> strokePixels(const Sheet &sheet, double dpi) {
    const double scale = dpi / 25.4;
    std::vector<int> pixels(sheet.pens.size(), 0);
    for (const Shape &shape : sheet.shapes)
        if (!std::holds_alternative<Dot>(shape.geometry) &&
            !std::holds_alternative<Text>(shape.geometry))
            pixels[shape.pen] = 1;
    for (std::size_t i = 0; i < pixels.size(); ++i)
        if (pixels[i])
            pixels[i] = static_cast<int>(
                std::clamp(std::lround(sheet.pens[i].width * scale), 1L, 1L << 20));
    // A major line is heavier than every narrower minor line, however few
    // pixels both round to.
    std::vector<int> heavy = pixels;
    for (std::size_t i = 0; i < pixels.size(); ++i)
        for (std::size_t j = 0; j < pixels.size(); ++j)
            if (pixels[i] && pixels[j] && sheet.pens[i].level == Level::Major &&
                sheet.pens[j].level == Level::Minor && sheet.pens[j].width < sheet.pens[i].width)
                heavy[i] = std::max(heavy[i], pixels[j] + 1);
    return heavy;
}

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

    const std::vector<int> pixels = strokePixels(sheet, dpi);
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
    std::optional<Glyphs> glyphs; // once there is text
    for (const Shape &shape : sheet.shapes) {
        const std::uint8_t pattern = indexOfPen[shape.pen];
        const int across = pixels[shape.pen];
        // A round end, or a dot, `diameter` pixels across at p.
        auto stampAt = [&](Item &item, int diameter, Point p) {
            item.stamp = stamp(diameter);
            item.endX[item.ends] = runStart(p.x, diameter);
            item.endY[item.ends] = runStart(p.y, diameter);
            ++item.ends;
        };
        const int dash = dashOfPen[shape.pen];
        auto ring = [&](double cx, double cy, double radius, double start, double sweep) {
            // The centre on a pixel corner, so that a circle of a radius
            // has the same pixels wherever it falls. Degrees to radians,
            // the sweep made positive; a dash pattern runs along the curve
            // from its start.
            cx = std::round(cx), cy = std::round(cy);
            double a0 = start * kPi / 180, w = sweep * kPi / 180;
            const bool reversed = w < 0;
            if (reversed) a0 += w, w = -w;
            if (w >= 2 * kPi && dash < 0) {
                add(Item::ring(cx, cy, radius, 0, 2 * kPi, pattern, across, stamp(across)));
                return;
            }
            w = std::min(w, 2 * kPi);
            Item item = Item::ring(cx, cy, radius, a0, w, pattern, across, stamp(across));
            if (dash >= 0) {
                item.dash = dash, item.a0 = a0, item.w = w, item.reversed = reversed;
                item.length = w * radius;
                item.stamp = stamp(across); // the dashes' round ends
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
                    Item item = Item::line({ax, ay}, {bx, by}, pattern, across, stamp(across));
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
                    Item item(Item::Type::Stamp, pattern);
                    stampAt(
                        item,
                        static_cast<int>(std::clamp(std::lround(g.diameter * scale), 1L, 1L << 20)),
                        {g.centre.x * scale, g.centre.y * scale});
                    add(std::move(item));
                } else {
                    if (!glyphs) glyphs.emplace();
                    TextPixels text = glyphs->text(
                        g.text, std::max(1, static_cast<int>(std::lround(g.size * scale))));
                    Item item(Item::Type::Mask, pattern);
                    item.columns = text.columns;
                    // The middle of the capitals at the text's centre, as a
                    // PDF and an SVG place it.
                    const double baseline = (g.centre.y + kCapHeight * g.size / 2) * scale;
                    item.endX[0] = pixelOf(g.centre.x * scale - text.advance / 2 - 2 + 0.5);
                    item.endY[0] = pixelOf(baseline - text.baseline + 0.5);
                    item.mask = std::move(text.inked);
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

const Raster::Stamp *Raster::stamp(int diameter) {
    auto [at, fresh] = stamps_.try_emplace(diameter);
    if (fresh) {
        // The pixels at least half in the disc, row by row: a row's pixels
        // lie about the middle, fewer the farther from it.
        const double c = diameter / 2.0;
        for (int y = 0; y < diameter; ++y) {
            const double e = std::max(0.0, std::fabs(y + 0.5 - c) - 0.5);
            int left =
                std::max(0, static_cast<int>(c - std::sqrt(std::max(0.0, c * c - e * e))) - 1);
            while (left < diameter - left && coverage(left, y, c, c) < 0.5)
                ++left;
            at->second.push_back({left, diameter - left});
        }
    }
    return &at->second;
}

void Raster::add(Item item) {
    if (item.reach(height_)) items_.push_back(std::move(item));
}

bool Raster::Item::reach(int height) {
    Item &item = *this;
    double top = 1e300, bottom = -1e300; // the rows it reaches
    auto reach = [&](double from, double to) {
        top = std::min(top, from);
        bottom = std::max(bottom, to);
    };
    switch (item.type) {
    case Item::Type::Steep:
        if (item.first <= item.last) reach(item.first, item.last);
        break;
    case Item::Type::Flat:
        if (item.first <= item.last) {
            const int a = item.flatTop(item.first), b = item.flatTop(item.last);
            reach(std::min(a, b), std::max(a, b) + item.run - 1);
        }
        break;
    case Item::Type::Ring: {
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
        reach(std::floor(high - item.h - 0.5), std::ceil(low + item.h));
        break;
    }
    case Item::Type::Stamp:
        break;
    case Item::Type::Mask:
        reach(item.endY[0],
              item.endY[0] + static_cast<double>(item.mask.size() / item.columns) - 1);
        break;
    }
    for (int k = 0; k < item.ends; ++k)
        reach(item.endY[k], item.endY[k] + static_cast<double>(item.stamp->size()) - 1);
    if (!(bottom >= 0 && top < height)) return false;
    item.top = static_cast<int>(std::max(0.0, top));
    item.bottom = static_cast<int>(std::min(height - 1.0, bottom));
    return true;
}

Raster::Cursor Raster::cursorAt(int row) const {
    Cursor cursor;
    cursor.next = static_cast<std::size_t>(
        std::partition_point(pending_.begin(), pending_.end(),
                             [&](std::size_t i) { return items_[i].top < row; }) -
        pending_.begin());
    for (std::size_t k = 0; k < cursor.next; ++k)
        if (items_[pending_[k]].bottom >= row) cursor.active.push_back(pending_[k]);
    std::sort(cursor.active.begin(), cursor.active.end());
    return cursor;
}

void Raster::band(int top, int rows, std::uint8_t *bits) {
    rule(cursor_, top, rows, bits);
}

void Raster::rule(int top, int rows, std::uint8_t *bits) const {
    // A band at a time, so that the rows an item touches are at hand.
    constexpr int kBand = 64;
    Cursor cursor = cursorAt(top);
    for (int done = 0; done < rows; done += kBand)
        rule(cursor, top + done, std::min(kBand, rows - done),
             bits + stride_ * static_cast<std::size_t>(done));
}

void Raster::rule(Cursor &cursor, int top, int rows, std::uint8_t *bits) const {
    std::memset(bits, 0, stride_ * static_cast<std::size_t>(rows));
    const int end = top + rows;
    // The items that start in this band join those still going, in the
    // order they were drawn.
    bool joined = false;
    while (cursor.next < pending_.size() && items_[pending_[cursor.next]].top < end) {
        cursor.active.push_back(pending_[cursor.next++]);
        joined = true;
    }
    if (joined) std::sort(cursor.active.begin(), cursor.active.end());
    for (std::size_t i : cursor.active) {
        const Item &item = items_[i];
        const int from = std::max(top, item.top), to = std::min(end - 1, item.bottom);
        if (item.dash >= 0)
            ruleDashes(item, top, end, from, to, bits);
        else
            ruleItem(item, top, end, from, to, bits);
    }
    std::erase_if(cursor.active, [&](std::size_t i) { return items_[i].bottom < end; });
}

void Raster::ruleItem(const Item &item, int top, int end, int from, int to,
                      std::uint8_t *bits) const {
    // Pixels left .. right - 1 of row y.
    auto span = [&](int y, int left, int right) {
        fill(bits + stride_ * static_cast<std::size_t>(y - top), depth_, std::max(0, left),
             std::min(width_, right), item.pattern);
    };
    switch (item.type) {
    case Item::Type::Steep:
        for (int y = std::max(from, item.first); y <= std::min(to, item.last); ++y) {
            const int left = runStart(item.ax + (y + 0.5 - item.ay) * item.slope, item.run);
            span(y, left, left + item.run);
        }
        break;
    case Item::Type::Flat:
        flat(item, top, end, bits);
        break;
    case Item::Type::Ring:
        for (int y = from; y <= to; ++y) {
            Span spans[4];
            const int n = item.ringSpans(y + 0.5, spans);
            // The pixels whose centres lie in [left, right).
            for (int k = 0; k < n; ++k)
                span(y, static_cast<int>(std::ceil(spans[k].left - 0.5)),
                     static_cast<int>(std::ceil(spans[k].right - 0.5)));
        }
        break;
    case Item::Type::Stamp:
        break;
    case Item::Type::Mask:
        for (int y = std::max(from, item.endY[0]);
             y <=
             std::min(to, item.endY[0] + static_cast<int>(item.mask.size()) / item.columns - 1);
             ++y)
            for (int x = 0; x < item.columns; ++x)
                if (item.mask[static_cast<std::size_t>((y - item.endY[0]) * item.columns + x)])
                    span(y, item.endX[0] + x, item.endX[0] + x + 1);
        break;
    }
    // The round ends, or the dot.
    for (int k = 0; k < item.ends; ++k) {
        const int last = item.endY[k] + static_cast<int>(item.stamp->size()) - 1;
        for (int y = std::max(from, item.endY[k]); y <= std::min(to, last); ++y) {
            const Run &r = (*item.stamp)[static_cast<std::size_t>(y - item.endY[k])];
            if (r.right > r.left) span(y, item.endX[k] + r.left, item.endX[k] + r.right);
        }
    }
}

void Raster::ruleDashes(const Item &item, int top, int end, int from, int to,
                        std::uint8_t *bits) const {
    const Dash &pattern = dashes_[static_cast<std::size_t>(item.dash)];
    // Each dash that may reach the rows, made as a solid piece and ruled in
    // them: the pieces' round ends reach `h` beyond their middle lines.
    auto rule = [&](Item piece) {
        if (piece.reach(height_))
            ruleItem(piece, top, end, std::max(from, piece.top), std::min(to, piece.bottom), bits);
    };
    const double h = item.across / 2.0 + 1;
    const double high = from - h, low = to + 1 + h;
    if (item.type != Item::Type::Ring) {
        double s0 = 0, s1 = item.length;
        if (std::fabs(item.uy) > 1e-12) {
            s0 = (high - item.oy) / item.uy, s1 = (low - item.oy) / item.uy;
            if (s0 > s1) std::swap(s0, s1);
        } else if (item.oy < high || item.oy > low) {
            return;
        }
        dashesWithin(pattern, item.length, s0, s1, [&](double f, double t) {
            rule(Item::line({item.ox + f * item.ux, item.oy + f * item.uy},
                            {item.ox + t * item.ux, item.oy + t * item.uy}, item.pattern,
                            item.across, item.stamp));
        });
        return;
    }
    // A ring: the angles (counter-clockwise, y up) where its middle circle
    // comes near the rows, right of its centre and left.
    const double radius = item.r;
    if (!(radius > 0)) return;
    const double lo = std::max(-1.0, (item.ay - low) / radius),
                 hi = std::min(1.0, (item.ay - high) / radius);
    if (lo > hi) return;
    auto piece = [&](double f, double t) {
        const double a = f / radius, b = t / radius;
        rule(Item::ring(item.ax, item.ay, radius,
                        item.reversed ? item.a0 + item.w - b : item.a0 + a, b - a, item.pattern,
                        item.across, item.stamp));
    };
    const double right0 = std::asin(lo), right1 = std::asin(hi);
    for (const auto &[start, finish] :
         {std::pair{right0, right1}, std::pair{kPi - right1, kPi - right0}}) {
        // Along the path from its start, the range wrapped once.
        const double along = item.reversed ? item.a0 + item.w - finish : start - item.a0;
        const double a = std::fmod(std::fmod(along, 2 * kPi) + 2 * kPi, 2 * kPi);
        const double b = a + (finish - start);
        dashesWithin(pattern, item.length, a * radius, b * radius, piece);
        if (b > 2 * kPi) dashesWithin(pattern, item.length, 0, (b - 2 * kPi) * radius, piece);
    }
}

} // namespace paper
