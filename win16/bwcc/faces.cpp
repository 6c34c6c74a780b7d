/*
 * Maps a button's control id to the face it wears and paints that face's picture. faceForId gives
 * ids 1, 2 and kHelpId the Ok, Cancel and Help faces, and no face to any other id. faceWord gives
 * the matching word, empty for no face. paintFacePicture draws a tick, cross or question mark in
 * the caller's box with antialiasing. Each picture is laid out in fractions of the box and stroked
 * twice, a wider rim under a narrower fill; when disabled, both take shadow tones.
 */
#include "win16/bwcc/faces.h"

#include "win16/bwcc/bwcc.h"
#include "win16/bwcc/look.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

namespace win16::bwcc {

Face faceForId(int id) {
    switch (id) {
    case 1:
        return Face::Ok;
    case 2:
        return Face::Cancel;
    case kHelpId:
        return Face::Help;
    default:
        return Face::None;
    }
}

QString faceWord(Face face) {
    switch (face) {
    case Face::Ok:
        return QStringLiteral("OK");
    case Face::Cancel:
        return QStringLiteral("Cancel");
    case Face::Help:
        return QStringLiteral("Help");
    case Face::None:
        break;
    }
    return {};
}

namespace {

// A stroke with a darker rim, so that the picture stands out of the grey
// face as BWCC's do.
void strokeWithRim(QPainter &p, const QPainterPath &path, qreal width, const QColor &fill,
                   const QColor &rim) {
    p.setBrush(Qt::NoBrush);
    // The rim is wider by a quarter of the stroke, at least 1: a 17-unit stroke gets a 21.25 rim
    // and a 2-unit stroke a 3 rim.
    p.setPen(QPen(rim, width + qMax(1.0, width / 4), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.setPen(QPen(fill, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
}

QPointF at(const QRectF &box, qreal fx, qreal fy) {
    // fx and fy are fractions of the box, so (0.5, 0.5) is its centre.
    return {box.left() + fx * box.width(), box.top() + fy * box.height()};
}

void paintTick(QPainter &p, const QRectF &box, bool enabled) {
    QPainterPath path(at(box, 0.14, 0.55));
    path.lineTo(at(box, 0.40, 0.80));
    path.lineTo(at(box, 0.88, 0.20));
    // The stroke is 0.17 of the box width: about 4 for a 24-wide box.
    strokeWithRim(p, path, box.width() * 0.17, enabled ? QColor(0x1C, 0xB0, 0x1C) : look::shadow,
                  enabled ? QColor(0x0A, 0x5A, 0x0A) : look::shadow.darker(130));
}

void paintCross(QPainter &p, const QRectF &box, bool enabled) {
    QPainterPath path(at(box, 0.20, 0.20));
    path.lineTo(at(box, 0.80, 0.80));
    path.moveTo(at(box, 0.80, 0.20));
    path.lineTo(at(box, 0.20, 0.80));
    strokeWithRim(p, path, box.width() * 0.17, enabled ? QColor(0xD8, 0x18, 0x18) : look::shadow,
                  enabled ? QColor(0x70, 0x08, 0x08) : look::shadow.darker(130));
}

void paintQuestion(QPainter &p, const QRectF &box, bool enabled) {
    QPainterPath path(at(box, 0.30, 0.34));
    // The hook: a half circle over the top, bending down into the stem.
    QRectF arc(at(box, 0.30, 0.12), at(box, 0.70, 0.52));
    // arcTo first draws a short line to the arc's left end at (0.30, 0.32), then sweeps 180
    // degrees clockwise over the top to (0.70, 0.32).
    path.arcTo(arc, 180, -180);
    // The curve bends from the hook's right end down to the stem's foot at the horizontal centre,
    // 0.64 of the height down.
    path.cubicTo(at(box, 0.70, 0.48), at(box, 0.50, 0.50), at(box, 0.50, 0.64));
    QColor fill = enabled ? QColor(0x20, 0x40, 0xE0) : look::shadow;
    QColor rim = enabled ? QColor(0x08, 0x14, 0x70) : look::shadow.darker(130);
    strokeWithRim(p, path, box.width() * 0.15, fill, rim);
    QPainterPath dot;
    // The dot is a separate filled circle, 0.10 of the width in radius, outlined with a thin rim
    // pen so it stays round rather than being stroked.
    dot.addEllipse(at(box, 0.50, 0.84), box.width() * 0.10, box.width() * 0.10);
    p.setPen(QPen(rim, qMax(1.0, box.width() * 0.04)));
    p.setBrush(fill);
    p.drawPath(dot);
}

} // namespace

void paintFacePicture(QPainter &p, Face face, const QRectF &box, bool enabled) {
    // Saving first means the pen, brush and antialiasing set below do not leak into the caller's
    // painting after restore().
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    switch (face) {
    case Face::Ok:
        paintTick(p, box, enabled);
        break;
    case Face::Cancel:
        paintCross(p, box, enabled);
        break;
    case Face::Help:
        paintQuestion(p, box, enabled);
        break;
    case Face::None:
        break;
    }
    p.restore();
}

} // namespace win16::bwcc
