#include "win16/gdi/painter_dc.h"

#include <QColor>
#include <QPen>
#include <QRect>
#include <QVector>
#include <cstdlib>

namespace win16::gdi {
namespace {

QColor qColor(COLORREF c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// The pixels of a line from `from` towards `to`, the end point excluded
// (Bresenham's algorithm, stepping along the longer axis).
template <class Plot> void linePixels(POINT from, POINT to, Plot plot) {
    int x = from.x, y = from.y;
    const int dx = std::abs(to.x - from.x), dy = -std::abs(to.y - from.y);
    const int sx = from.x < to.x ? 1 : -1, sy = from.y < to.y ? 1 : -1;
    int err = dx + dy;
    while (x != to.x || y != to.y) {
        plot(x, y);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

// The pixel after `from` on the line towards `to`.
POINT firstStep(POINT from, POINT to) {
    const int dx = std::abs(to.x - from.x), dy = -std::abs(to.y - from.y);
    const int e2 = 2 * (dx + dy);
    POINT p = from;
    if (e2 >= dy) p.x = static_cast<int16_t>(p.x + (from.x < to.x ? 1 : -1));
    if (e2 <= dx) p.y = static_cast<int16_t>(p.y + (from.y < to.y ? 1 : -1));
    return p;
}

} // namespace

PainterDc::PainterDc(QPainter &painter, QSize size, Surface surface, int dotsPerInch)
    : painter_(painter), size_(size), surface_(surface), dpi_(dotsPerInch) {
    painter_.setRenderHint(QPainter::Antialiasing, surface == Surface::Vector);
}

int PainterDc::deviceCaps(int index) const {
    switch (index) {
    case HORZRES:
        return size_.width();
    case VERTRES:
        return size_.height();
    case LOGPIXELSX:
    case LOGPIXELSY:
        return dpi_;
    case HORZSIZE:
        return size_.width() * 254 / (dpi_ * 10);
    case VERTSIZE:
        return size_.height() * 254 / (dpi_ * 10);
    default:
        return DeviceContext::deviceCaps(index);
    }
}

bool PainterDc::alreadyDrawn(bool ellipse, int a, int b, int c, int d) {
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
        painter_.setPen(qpen);
        painter_.drawLine(QLineF(from.x, from.y, to.x, to.y));
        return;
    }
    if (alreadyDrawn(false, from.x, from.y, to.x, to.y)) return;
    rasterLine(from, to);
}

void PainterDc::rasterLine(POINT from, POINT to) {
    const QColor color = qColor(pen().color);
    const int w = pen().width;
    const int reach = w / 2; // a wide pen reaches this far up and left of the pixel
    if (from.x == to.x || from.y == to.y) {
        // Along an axis the pixels form one run: fill it as one rectangle.
        int x0 = from.x, y0 = from.y, x1 = to.x, y1 = to.y;
        if (x0 < x1)
            x1 -= 1;
        else if (x0 > x1)
            x1 += 1;
        if (y0 < y1)
            y1 -= 1;
        else if (y0 > y1)
            y1 += 1;
        QRect run(QPoint(std::min(x0, x1), std::min(y0, y1)),
                  QPoint(std::max(x0, x1), std::max(y0, y1)));
        painter_.fillRect(run.adjusted(-reach, -reach, w - 1 - reach, w - 1 - reach), color);
        return;
    }
    if (w <= 1) {
        // Qt's own aliased cosmetic line, both ends drawn, up to the pixel
        // before the end point.
        const POINT last = firstStep(to, from);
        painter_.setPen(QPen(color, 0, Qt::SolidLine, Qt::SquareCap));
        painter_.drawLine(QPoint(from.x, from.y), QPoint(last.x, last.y));
        return;
    }
    // Off the axes the pixels form runs along the longer axis; each run,
    // widened by the pen, is filled as one rectangle.
    QVector<QRect> runs;
    QRect run;
    linePixels(from, to, [&](int x, int y) {
        if (!run.isNull() &&
            ((y == run.top() && x == run.left() - 1) || (y == run.top() && x == run.right() + 1))) {
            run.setLeft(std::min(run.left(), x));
            run.setRight(std::max(run.right(), x));
        } else if (!run.isNull() && ((x == run.left() && y == run.top() - 1) ||
                                     (x == run.left() && y == run.bottom() + 1))) {
            run.setTop(std::min(run.top(), y));
            run.setBottom(std::max(run.bottom(), y));
        } else {
            if (!run.isNull()) runs.append(run);
            run = QRect(x, y, 1, 1);
        }
    });
    if (!run.isNull()) runs.append(run);
    for (QRect &r : runs)
        r.adjust(-reach, -reach, w - 1 - reach, w - 1 - reach);
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(color);
    painter_.drawRects(runs.constData(), static_cast<int>(runs.size()));
}

void PainterDc::drawEllipse(const RECT &box) {
    if (surface_ == Surface::Vector) {
        if (box.right == box.left && box.bottom == box.top) return;
        QPen qpen = pen().isNull() ? QPen(Qt::NoPen)
                                   : QPen(qColor(pen().color), pen().width, Qt::SolidLine);
        painter_.setPen(qpen);
        painter_.setBrush(brush().isNull() ? QBrush(Qt::NoBrush) : QBrush(qColor(brush().color)));
        painter_.drawEllipse(QRectF(box.left, box.top, box.right - box.left, box.bottom - box.top));
        return;
    }
    if (!brush().isNull())
        drawn_.clear(); // a filled ellipse may cover what was drawn before
    else if (alreadyDrawn(true, box.left, box.top, box.right, box.bottom))
        return;
    rasterEllipse(box);
}

void PainterDc::rasterEllipse(const RECT &box) {
    const int width = box.right - box.left, height = box.bottom - box.top;
    if (width <= 0 || height <= 0) return; // an empty box holds no ellipse
    const QColor color = qColor(pen().color);
    if (!brush().isNull()) {
        painter_.setPen(Qt::NoPen);
        painter_.setBrush(qColor(brush().color));
        painter_.drawEllipse(QRect(box.left, box.top, width - 1, height - 1));
    }
    if (pen().isNull()) return;
    painter_.setBrush(Qt::NoBrush);
    if (width <= 2 || height <= 2) {
        // Too small to have an inside: the box itself.
        painter_.fillRect(QRect(box.left, box.top, width, height), color);
        return;
    }
    // The 1-pixel outline of the box from left to right - 1; a wider pen
    // adds rings just inside it, so the outline never leaves its box.
    painter_.setPen(QPen(color, 0));
    const int rings = std::min({pen().width, width / 2, height / 2});
    for (int k = 0; k < rings; ++k)
        painter_.drawEllipse(
            QRect(box.left + k, box.top + k, width - 1 - 2 * k, height - 1 - 2 * k));
}

} // namespace win16::gdi
