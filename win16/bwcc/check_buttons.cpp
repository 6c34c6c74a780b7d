/*
 * Paints the BWCC radio diamond and check square with their label, sizes both controls from their
 * font, and decides by button style what a click does. indicatorRect places the indicator at the
 * left, centred vertically. labelRect starts the text a gap to its right, and buttonSizeHint adds
 * up the same pieces, so size, painting and the focus mark agree. Both constructors clear the
 * shortcut Qt takes from '&' in the text. nextCheckState, which Qt calls on a click, changes the
 * state only for the automatic styles.
 */
#include "win16/bwcc/check_buttons.h"

#include "win16/bwcc/look.h"
#include "win16/rc/styles.h"

#include <QPainter>
#include <QPainterPath>

namespace win16::bwcc {

namespace {

// The indicator's side: a little less than a line of text.
int indicatorSide(const QWidget &w) {
    // With a font 15 pixels high, 15 * 0.9 = 13.5 rounds to 14; the side is never under 8.
    return qMax(8, qRound(w.fontMetrics().height() * 0.9));
}

QRect indicatorRect(const QWidget &w) {
    int side = indicatorSide(w);
    // The indicator sits one pixel in from the left, and an odd leftover rounds its top down:
    // height 20 with side 14 gives a top of 3.
    return QRect(1, (w.height() - side) / 2, side, side);
}

QRect labelRect(const QWidget &w) {
    QRect ind = indicatorRect(w);
    // The gap after the indicator is half an average character plus one, at least 3: an average
    // width of 6 gives 4.
    int left = ind.right() + 1 + qMax(3, w.fontMetrics().averageCharWidth() / 2 + 1);
    return QRect(left, 0, w.width() - left, w.height());
}

void paintLabel(QPainter &p, const QAbstractButton &b) {
    QRect r = labelRect(b);
    look::drawText(p, r, Qt::AlignLeft | Qt::AlignVCenter, b.text(), b.isEnabled());
    // The focus mark hugs the text's real bounds, widened 2 pixels on each side and clipped to the
    // control. An empty label shows no focus mark.
    if (b.hasFocus() && !b.text().isEmpty()) {
        QRect t = look::textBounds(b, r, Qt::AlignLeft | Qt::AlignVCenter, b.text());
        look::drawFocus(p, t.adjusted(-2, 0, 2, 0).intersected(b.rect()));
    }
}

QSize buttonSizeHint(const QAbstractButton &b) {
    QFontMetrics fm = b.fontMetrics();
    int side = indicatorSide(b);
    // Every '&' is removed before measuring because the mnemonic is drawn as an underline, not as
    // a character. The width repeats labelRect's layout plus a 3-pixel right margin.
    int text = fm.horizontalAdvance(QString(b.text()).remove(QLatin1Char('&')));
    return {1 + side + qMax(3, fm.averageCharWidth() / 2 + 1) + text + 3, fm.height() + 2};
}

} // namespace

// ------------------------------------------------------------------ radio

RadioButton::RadioButton(int id, const QString &text, uint32_t style, QWidget *parent)
    : QRadioButton(text, parent), id_(id), automatic_((style & BS_TYPEMASK) == BS_AUTORADIOBUTTON) {
    // Unchecking the other buttons of a group is left to the dialog manager, so Qt must not do it
    // too.
    setAutoExclusive(false);
    setShortcut(QKeySequence());
}

QSize RadioButton::sizeHint() const {
    return buttonSizeHint(*this);
}

void RadioButton::nextCheckState() {
    // A click only ever checks an automatic radio button. Plain ones ignore clicks and leave the
    // state to the program.
    if (automatic_) setChecked(true);
}

void RadioButton::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    // The half-pixel inset puts the antialiased edges on pixel centres. The four points are the
    // diamond's corners at the middles of the square's sides.
    QRectF r = QRectF(indicatorRect(*this)).adjusted(0.5, 0.5, -0.5, -0.5);
    QPointF top(r.center().x(), r.top()), right(r.right(), r.center().y()),
        bottom(r.center().x(), r.bottom()), left(r.left(), r.center().y());

    // A diamond standing out of the surface; checked, it is pressed in and
    // shows its dark centre. Greyed, it is the same diamond drawn flat in
    // grey, all four edges alike.
    bool sunken = isChecked() || isDown();
    QPainterPath body;
    body.moveTo(top);
    body.lineTo(right);
    body.lineTo(bottom);
    body.lineTo(left);
    body.closeSubpath();
    // The edge widens with the diamond: a 14-pixel indicator, 13 after the inset, gives 13/9 ≈
    // 1.44, and small ones keep 1.
    qreal edge = qMax(1.0, r.width() / 9);
    if (isEnabled()) {
        p.fillPath(body, sunken ? look::face.darker(108) : look::face);
        // Light top-left and dark bottom-right edges make the diamond look raised; checked or held
        // down, the colours swap so it looks pressed.
        p.setPen(QPen(sunken ? look::shadow : look::light, edge));
        p.drawPolyline(QPolygonF({left, top, right}));
        p.setPen(QPen(sunken ? look::light : look::shadow, edge));
        p.drawPolyline(QPolygonF({right, bottom, left}));
        // The outline that drawPath draws below uses this thinner frame pen when enabled, or the
        // shadow pen from the else branch.
        p.setPen(QPen(look::frame, qMax(1.0, edge / 2)));
    } else {
        p.fillPath(body, look::face);
        p.setPen(QPen(look::shadow, edge));
    }
    p.setBrush(Qt::NoBrush);
    p.drawPath(body);
    if (isChecked()) {
        QPointF c = r.center();
        // The checked mark is a smaller diamond reaching 0.28 of the width from the centre to each
        // point.
        qreal d = r.width() * 0.28;
        QPainterPath dot;
        dot.moveTo(c.x(), c.y() - d);
        dot.lineTo(c.x() + d, c.y());
        dot.lineTo(c.x(), c.y() + d);
        dot.lineTo(c.x() - d, c.y());
        dot.closeSubpath();
        p.fillPath(dot, isEnabled() ? look::mark : look::shadow);
    }
    p.setRenderHint(QPainter::Antialiasing, false);
    paintLabel(p, *this);
}

// ------------------------------------------------------------------ check box

CheckBox::CheckBox(int id, const QString &text, uint32_t style, QWidget *parent)
    : QCheckBox(text, parent), id_(id) {
    uint32_t type = style & BS_TYPEMASK;
    automatic_ = type == BS_AUTOCHECKBOX || type == BS_AUTO3STATE;
    // Both 3-state styles allow the grey state, but only the automatic ones step through it on a
    // click.
    setTristate(type == BS_3STATE || type == BS_AUTO3STATE);
    setShortcut(QKeySequence());
}

QSize CheckBox::sizeHint() const {
    return buttonSizeHint(*this);
}

// Unchecked, checked, and for three states the grey state, in turn.
void CheckBox::nextCheckState() {
    if (!automatic_) return;
    switch (checkState()) {
    case Qt::Unchecked:
        setCheckState(Qt::Checked);
        break;
    case Qt::Checked:
        setCheckState(isTristate() ? Qt::PartiallyChecked : Qt::Unchecked);
        break;
    case Qt::PartiallyChecked:
        setCheckState(Qt::Unchecked);
        break;
    }
}

void CheckBox::paintEvent(QPaintEvent *) {
    QPainter p(this);
    QRect box = indicatorRect(*this);
    // The inside is light only when enabled and not held down; otherwise it takes the face colour.
    p.fillRect(box, isEnabled() && !isDown() ? look::light : look::face);
    look::drawBevel(p, box, true, 1);
    p.setPen(isEnabled() ? look::frame : look::shadow);
    p.drawRect(box.adjusted(1, 1, -2, -2));
    // The inner area lies within the frame; the grey state fills it less one more pixel on each
    // side.
    QRectF in = QRectF(box).adjusted(2, 2, -2, -2);
    if (checkState() == Qt::PartiallyChecked) {
        p.fillRect(in.adjusted(1, 1, -1, -1), look::shadow);
    } else if (checkState() == Qt::Checked) {
        p.setRenderHint(QPainter::Antialiasing, true);
        // The tick is placed in fractions of the inner area so it scales with the font; its pen is
        // a fifth of that width, at least 1.5.
        QPainterPath tick(QPointF(in.left() + in.width() * 0.15, in.top() + in.height() * 0.52));
        tick.lineTo(in.left() + in.width() * 0.42, in.top() + in.height() * 0.80);
        tick.lineTo(in.left() + in.width() * 0.88, in.top() + in.height() * 0.18);
        p.setPen(QPen(isEnabled() ? look::mark : look::shadow, qMax(1.5, in.width() * 0.2),
                      Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(tick);
        p.setRenderHint(QPainter::Antialiasing, false);
    }
    paintLabel(p, *this);
}

} // namespace win16::bwcc
