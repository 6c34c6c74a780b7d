#include "win16/gdi/painter_dc.h"

#include "win16/gdi/dib_rows.h"
#include "win16/gdi/raster_shapes.h"
#include "win16/gdi/stroke_union.h"

#include <QColor>
#include <QPen>
#include <QRect>
#include <QPainter>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <vector>

namespace win16::gdi {
namespace {

QColor qColor(COLORREF c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// Beyond every row a 16-bit coordinate can name.
constexpr long kAllRows = 1L << 20;

// The widest box whose ellipse the painter rules by its midpoint rule.
constexpr int kMidpointLimit = 32767;

long ceilDiv(long a, long b) { // b > 0
    return a >= 0 ? (a + b - 1) / b : -(-a / b);
}

// The pixels of a line from `from` towards `to`, the end point excluded, as
// Bresenham's algorithm chooses them: one pixel for each step k along the
// longer axis, the other coordinate moved by (2 k minor + major) / (2 major)
// rounded down. They are given a row at a time, in the order walked: only
// rows rowLo .. rowHi, the steps that reach them worked out, not walked to.
class LineRows {
  public:
    LineRows(POINT from, POINT to, long rowLo, long rowHi) {
        const long dx = std::abs(to.x - from.x), dy = std::abs(to.y - from.y);
        sx_ = from.x < to.x ? 1 : -1, sy_ = from.y < to.y ? 1 : -1;
        shallow_ = dx >= dy;
        const long major = shallow_ ? dx : dy, minor = shallow_ ? dy : dx;
        // The rows wanted, as distances from the first row towards the last.
        const long lo = std::max(0L, sy_ > 0 ? rowLo - from.y : from.y - rowHi);
        const long hi = sy_ > 0 ? rowHi - from.y : from.y - rowLo;
        k_ = 0, last_ = major - 1;
        if (hi < lo) {
            last_ = -1;
        } else if (!shallow_) {
            k_ = lo, last_ = std::min(last_, hi);
        } else if (minor == 0) {
            if (lo > 0) last_ = -1;
        } else {
            k_ = std::max(k_, ceilDiv(2 * major * lo - major, 2 * minor));
            last_ = std::min(last_, ceilDiv(2 * major * (hi + 1) - major, 2 * minor) - 1);
        }
        // m and the remainder of its division, stepped without dividing, and
        // the pixel of step k.
        twoMajor_ = 2 * major, twoMinor_ = 2 * minor;
        const long m = (k_ * twoMinor_ + major) / twoMajor_;
        rem_ = (k_ * twoMinor_ + major) % twoMajor_;
        x_ = static_cast<int>(from.x + sx_ * (shallow_ ? k_ : m));
        y_ = static_cast<int>(from.y + sy_ * (shallow_ ? m : k_));
    }

    // The next row y and its columns lo .. hi; false after the last.
    bool next(int &y, int &lo, int &hi) {
        if (k_ > last_) return false;
        y = y_;
        if (!shallow_) { // a row at each step
            lo = hi = x_;
            ++k_, y_ += sy_;
            if ((rem_ += twoMinor_) >= twoMajor_) rem_ -= twoMajor_, x_ += sx_;
            return true;
        }
        // Along the row until m moves on.
        const int first = x_;
        while ((rem_ += twoMinor_) < twoMajor_ && k_ < last_)
            ++k_, x_ += sx_;
        lo = std::min(first, x_), hi = std::max(first, x_);
        if (rem_ >= twoMajor_) rem_ -= twoMajor_, y_ += sy_;
        ++k_, x_ += sx_;
        return true;
    }

  private:
    int sx_, sy_;
    bool shallow_;
    long k_, last_, rem_, twoMajor_, twoMinor_;
    int x_, y_; // the pixel of step k
};

// A line of a pen w > 1 pixels wide, cut to clip: each pixel of the line
// widened to a w x w square from w / 2 up and left of it. A row is covered
// by the squares of the pixels of w rows of the line, whose columns join up
// and run one way: one run a row, from the first of those columns to the
// last, written through put(x, y, length) once the last row is walked.
template <class Put> void wideLine(POINT from, POINT to, int w, const QRect &clip, const Put &put) {
    const int reach = w / 2;
    // Kept here, apart from the pixels written.
    const int top = clip.top(), bottom = clip.bottom(), leftmost = clip.left(),
              rightmost = clip.right();
    const int sy = from.y < to.y ? 1 : -1;
    struct Columns {
        int lo, hi;
    };
    std::vector<Columns> ring(static_cast<std::size_t>(w)); // of the last w rows walked
    int next = 0;                                           // the slot of the next row
    int held = 0;                                           // rows in the ring
    int lastRow = 0;                                        // the last run's row
    // The run of row r over the last `rows` rows walked.
    auto rowRun = [&](int r, int rows) {
        if (r < top || r > bottom) return;
        const Columns &newest = ring[static_cast<std::size_t>(next == 0 ? w - 1 : next - 1)];
        const int at = next - rows;
        const Columns &oldest = ring[static_cast<std::size_t>(at < 0 ? at + w : at)];
        const int left = std::max(std::min(oldest.lo, newest.lo) - reach, leftmost);
        const int right = std::min(std::max(oldest.hi, newest.hi) - reach + w - 1, rightmost);
        if (left <= right) put(left, r, right - left + 1);
    };
    LineRows rows(from, to, top + reach - w + 1, bottom + reach);
    if (w == 2) {
        // Each row's run over this row of the line and the one walked before.
        const int shift = sy > 0 ? -1 : 0;
        int y, lo, hi;
        if (!rows.next(y, lo, hi)) return;
        int r = y + shift, left = lo - 1, right = hi;
        for (;;) {
            if (r >= top && r <= bottom && left <= rightmost && right >= leftmost) {
                const int a = std::max(left, leftmost), b = std::min(right, rightmost);
                put(a, r, b - a + 1);
            }
            const int prevLo = lo, prevHi = hi;
            if (!rows.next(y, lo, hi)) break;
            r = y + shift, left = std::min(lo, prevLo) - 1, right = std::max(hi, prevHi);
        }
        // The last row, covered by the last row of the line alone.
        r += sy, left = lo - 1, right = hi;
        if (r >= top && r <= bottom && left <= rightmost && right >= leftmost) {
            const int a = std::max(left, leftmost), b = std::min(right, rightmost);
            put(a, r, b - a + 1);
        }
        return;
    }
    for (int y, lo, hi; rows.next(y, lo, hi);) {
        ring[static_cast<std::size_t>(next)] = Columns{lo, hi};
        next = next + 1 == w ? 0 : next + 1;
        if (held < w) ++held;
        lastRow = sy > 0 ? y - reach : y - reach + w - 1;
        rowRun(lastRow, held);
    }
    if (held == 0) return;
    // The last rows, covered by fewer and fewer of the last rows walked.
    for (int i = 1; i < w; ++i)
        rowRun(lastRow + sy * i, std::min(held, w - i));
}

} // namespace

PainterDc::PainterDc(QPainter &painter, QSize size, Surface surface, int dotsPerInch)
    : painter_(&painter), size_(size), surface_(surface), dpi_(dotsPerInch) {
    painter.setRenderHint(QPainter::Antialiasing, surface == Surface::Vector);
    if (surface == Surface::Raster) bits_ = ImageBits::of(painter);
}

PainterDc::PainterDc(ImageBits bits, int dotsPerInch)
    : painter_(nullptr), size_(bits.rect().size()), surface_(Surface::Raster), dpi_(dotsPerInch),
      bits_(bits) {}

PainterDc::~PainterDc() {
    flush();
}

void PainterDc::ruleAlongside() {
    if (bits_ && surface_ == Surface::Raster)
        ruling_ = std::make_unique<RulingThread>(*bits_, dpi_);
}

void PainterDc::flush() {
    if (ruling_) ruling_->finish();
}

uint32_t PainterDc::pixel(QColor color) {
    for (const auto &[rgb, value] : pixels_)
        if (rgb == color.rgb()) return value;
    pixels_.emplace_back(color.rgb(), bits_->value(color));
    return pixels_.back().second;
}

void PainterDc::fill(QRect r, QColor color) {
    if (bits_)
        bits_->fill(r.left(), r.top(), r.right(), r.bottom(), pixel(color));
    else
        painter_->fillRect(r, color);
}

void PainterDc::beforeOverwrite() {
    if (ruling_ && stroked_) {
        ruling_->finish();
        // A fresh thread: the strokes it knows as drawn may be covered now.
        ruling_ = std::make_unique<RulingThread>(*bits_, dpi_);
        stroked_ = false;
    }
    drawn_.clear();
    outlined_.clear();
    color_.reset();
}

void PainterDc::fillBox(const RECT &box, COLORREF color) {
    beforeOverwrite();
    const QRect r(QPoint(box.left, box.top), QPoint(box.right - 1, box.bottom - 1));
    // A large area is the painter's: it fills whole rows at once.
    if (painter_)
        painter_->fillRect(r, qColor(color));
    else
        fill(r, qColor(color));
}

void PainterDc::putRows(const DibRows &rows) {
    beforeOverwrite();
    std::vector<QRgb> row(static_cast<std::size_t>(rows.width));
    if (!bits_) {
        // Drawn by the painter, whatever its device.
        QImage image(rows.width, rows.rows, QImage::Format_RGB32);
        for (int r = 0; r < rows.rows; ++r)
            rows.row(r, reinterpret_cast<QRgb *>(image.scanLine(r)));
        cosmeticPen_.reset();
        painter_->drawImage(QPoint(rows.x, rows.y), image);
        return;
    }
    const QRect clip = bits_->clip();
    const int left = std::max(rows.x, clip.left());
    const int right = std::min(rows.x + rows.width - 1, clip.right());
    if (left > right) return;
    for (int r = 0; r < rows.rows; ++r) {
        const int y = rows.y + r;
        if (y < clip.top() || y > clip.bottom()) continue;
        if (QRgb *line = bits_->row32(y);
            line && left == rows.x && right == rows.x + rows.width - 1) {
            rows.row(r, line + left); // the whole row, straight into the image
            continue;
        }
        rows.row(r, row.data());
        if (QRgb *line = bits_->row32(y)) {
            std::memcpy(line + left, row.data() + (left - rows.x),
                        sizeof(QRgb) * static_cast<std::size_t>(right - left + 1));
            continue;
        }
        // An image of fewer bits a pixel: each pixel its value.
        for (int x = left; x <= right; ++x)
            bits_->write(pixel(QColor(row[static_cast<std::size_t>(x - rows.x)])),
                         [&](const auto &put) { put(x, y, 1); });
    }
}

void PainterDc::useCosmeticPen(QColor color) {
    if (cosmeticPen_ == color.rgb()) return;
    painter_->setPen(QPen(color, 0, Qt::SolidLine, Qt::SquareCap));
    painter_->setBrush(Qt::NoBrush);
    cosmeticPen_ = color.rgb();
}

int PainterDc::deviceCaps(int index) const {
    return rasterCaps(index, size_.width(), size_.height(), dpi_);
}

void PainterDc::drawingIn(COLORREF color) {
    // What was drawn in another colour may be covered now.
    if (color == color_) return;
    drawn_.clear();
    outlined_.clear();
    color_ = color;
}

void PainterDc::rule(const StrokeUnion &strokes, COLORREF color) {
    drawingIn(color);
    strokes.rule(*bits_, pixel(qColor(color)));
}

bool PainterDc::alreadyDrawn(bool ellipse, int a, int b, int c, int d) {
    drawingIn(pen().color);
    const uint64_t coords = static_cast<uint64_t>(static_cast<uint16_t>(a)) << 48 |
                            static_cast<uint64_t>(static_cast<uint16_t>(b)) << 32 |
                            static_cast<uint64_t>(static_cast<uint16_t>(c)) << 16 |
                            static_cast<uint16_t>(d);
    const uint32_t style = (ellipse ? 1u << 31 : 0u) | (pen().color & 0xFFFFFFu);
    auto key = [&](int width) {
        return StrokeKey{coords, style | static_cast<uint32_t>(std::min(width, 127)) << 24};
    };
    // A wider pen's stroke covers a thin one's pixels where both come from
    // the same outline: ellipses, and lines along an axis.
    const bool covered = ellipse || a == c || b == d;
    for (int width = pen().width; width <= (covered ? 2 : pen().width); ++width)
        if (drawn_.count(key(width))) return true;
    drawn_.insert(key(pen().width));
    return false;
}

void PainterDc::line(POINT from, POINT to) {
    if (pen().isNull() || (from.x == to.x && from.y == to.y)) return;
    if (surface_ == Surface::Vector) {
        QPen qpen(qColor(pen().color), pen().width, Qt::SolidLine, Qt::FlatCap);
        cosmeticPen_.reset();
        painter_->setPen(qpen);
        painter_->drawLine(QLineF(from.x, from.y, to.x, to.y));
        return;
    }
    if (ruling_) {
        stroked_ = true;
        return ruling_->record(pen(), brush(), false, from.x, from.y, to.x, to.y);
    }
    if (alreadyDrawn(false, from.x, from.y, to.x, to.y)) return;
    rasterLine(from, to);
}

void PainterDc::rasterLine(POINT from, POINT to) {
    const QColor color = qColor(pen().color);
    const int w = pen().width;
    if (from.x == to.x || from.y == to.y) {
        // Along an axis the pixels form one run: fill it as one rectangle.
        fill(axisLineBox(from, to, w), color);
        return;
    }
    if (w <= 1) {
        // Qt's own aliased cosmetic line, both ends drawn, up to the pixel
        // before the end point.
        const QPoint last = raster::firstStep(QPoint(to.x, to.y), QPoint(from.x, from.y));
        if (bits_) {
            bits_->write(pixel(color), [&](const auto &put) {
                raster::cosmeticLine(from.x, from.y, last.x(), last.y(), bits_->rect(),
                                     bits_->clip(), put);
            });
            return;
        }
        useCosmeticPen(color);
        painter_->drawLine(QPoint(from.x, from.y), last);
        return;
    }
    // Off the axes each pixel of the line is widened by the pen to a
    // w x w square, one run a row.
    if (bits_) {
        bits_->write(pixel(color),
                     [&](const auto &put) { wideLine(from, to, w, bits_->clip(), put); });
        return;
    }
    const QRect everywhere(QPoint(-kAllRows, -kAllRows), QPoint(kAllRows, kAllRows));
    wideLine(from, to, w, everywhere,
             [&](int x, int y, int n) { painter_->fillRect(QRect(x, y, n, 1), color); });
}

void PainterDc::drawEllipse(const RECT &box) {
    if (surface_ == Surface::Vector) {
        if (box.right == box.left && box.bottom == box.top) return;
        QPen qpen = pen().isNull() ? QPen(Qt::NoPen)
                                   : QPen(qColor(pen().color), pen().width, Qt::SolidLine);
        painter_->setPen(qpen);
        cosmeticPen_.reset();
        painter_->setBrush(brush().isNull() ? QBrush(Qt::NoBrush) : QBrush(qColor(brush().color)));
        painter_->drawEllipse(
            QRectF(box.left, box.top, box.right - box.left, box.bottom - box.top));
        return;
    }
    if (ruling_) {
        stroked_ = true;
        return ruling_->record(pen(), brush(), true, box.left, box.top, box.right, box.bottom);
    }
    if (!brush().isNull()) {
        // A filled ellipse may cover what was drawn before.
        drawn_.clear();
        outlined_.clear();
    } else if (alreadyDrawn(true, box.left, box.top, box.right, box.bottom))
        return;
    rasterEllipse(box);
}

void PainterDc::rasterEllipse(const RECT &box) {
    const int width = box.right - box.left, height = box.bottom - box.top;
    if (width <= 0 || height <= 0) return; // an empty box holds no ellipse
    // The painter keeps its midpoint rule to ellipses under its coordinate
    // limit; without a painter every ellipse takes it.
    const bool direct = bits_ && (!painter_ || std::max(width, height) <= kMidpointLimit);
    if (!brush().isNull()) {
        const QColor color = qColor(brush().color);
        const QRect inside(box.left, box.top, width - 1, height - 1);
        if (direct) {
            if (!inside.isEmpty()) {
                bits_->write(pixel(color), [&](const auto &put) {
                    using Put = const std::decay_t<decltype(put)>;
                    raster::midpointEllipse<Put, Put>(inside, bits_->clip(), nullptr, &put);
                });
            }
        } else {
            painter_->setPen(Qt::NoPen);
            painter_->setBrush(color);
            painter_->drawEllipse(inside);
            cosmeticPen_.reset();
        }
    }
    if (pen().isNull()) return;
    const QColor color = qColor(pen().color);
    if (width <= 2 || height <= 2) {
        // Too small to have an inside: the box itself.
        fill(QRect(box.left, box.top, width, height), color);
        return;
    }
    // The outline and a wide pen's rings inside it, so the outline never
    // leaves its box. A ring is the outline a thinner circle of the same
    // centre may have: each outline is drawn once.
    const uint32_t value = direct ? pixel(color) : 0;
    const int rings = std::min({pen().width, width / 2, height / 2});
    for (int k = 0; k < rings; ++k) {
        const QRect ring = outlineRing(box, k);
        const StrokeKey key{static_cast<uint64_t>(static_cast<uint16_t>(ring.left())) << 48 |
                                static_cast<uint64_t>(static_cast<uint16_t>(ring.top())) << 32 |
                                static_cast<uint64_t>(static_cast<uint16_t>(ring.width())) << 16 |
                                static_cast<uint16_t>(ring.height()),
                            pen().color & 0xFFFFFFu};
        if (!outlined_.insert(key).second) continue;
        if (direct) {
            bits_->write(value, [&](const auto &put) {
                using Put = const std::decay_t<decltype(put)>;
                raster::midpointEllipse<Put, Put>(ring, bits_->clip(), &put, nullptr);
            });
        } else {
            useCosmeticPen(color);
            painter_->drawEllipse(ring);
        }
    }
}

} // namespace win16::gdi
