#include "win16/bwcc/shade.h"

#include "win16/bwcc/look.h"

#include <QPainter>

namespace win16::bwcc {

Shade::Shade(int id, int kind, const QString &caption, QWidget *parent)
    : QWidget(parent), id_(id),
      kind_(kind >= RecessedPanel && kind <= RaisedPanel ? kind : RecessedPanel),
      caption_(caption) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

QRect Shade::captionRect() const {
    if (caption_.isEmpty() || (kind_ != RecessedPanel && kind_ != RaisedPanel)) return {};
    int margin = fontMetrics().averageCharWidth() / 2;
    return QRect(margin, 0, width() - 2 * margin, fontMetrics().height());
}

void Shade::paintEvent(QPaintEvent *) {
    QPainter p(this);
    QRect panel = rect();
    if (QRect caption = captionRect(); !caption.isEmpty()) {
        look::drawText(p, caption, Qt::AlignLeft | Qt::AlignTop, caption_, isEnabled(), false);
        panel.setTop(caption.bottom() + 1);
    }
    // Only edges are painted: a panel that frames other controls never
    // covers them, whatever the order the dialog stacks them in.
    switch (kind_) {
    case RecessedPanel:
    case RaisedPanel: {
        // The outer edge, then a softer second step that gives it depth.
        bool sunken = kind_ == RecessedPanel;
        look::drawBevel(p, panel, sunken, 1);
        QRect inner = panel.adjusted(1, 1, -1, -1);
        QColor step = sunken ? look::face.darker(112) : look::face.lighter(108);
        p.fillRect(QRect(inner.left(), inner.top(), inner.width() - 1, 1), step);
        p.fillRect(QRect(inner.left(), inner.top(), 1, inner.height() - 1), step);
        break;
    }
    case HorizontalDip:
    case HorizontalBump:
        look::drawHorizontalLine(p, rect(), kind_ == HorizontalBump);
        break;
    case VerticalDip:
    case VerticalBump:
        look::drawVerticalLine(p, rect(), kind_ == VerticalBump);
        break;
    }
}

} // namespace win16::bwcc
