/*
 * Paints a BorStatic with the BWCC text colours, taking its alignment, wrapping and mnemonic
 * handling from the bits of its window style.
 */
#include "win16/bwcc/static_text.h"

#include "win16/bwcc/look.h"
#include "win16/rc/styles.h"

#include <QPainter>

namespace win16::bwcc {

StaticText::StaticText(int id, const QString &text, uint32_t style, QWidget *parent)
    : QLabel(text, parent), id_(id), style_(style) {
    setFocusPolicy(Qt::NoFocus);
    setTextFormat(Qt::PlainText);
    // QLabel takes wrapping through setWordWrap and not through its alignment, so the wrap bit is
    // removed here and passed on separately.
    setAlignment(Qt::Alignment(textAlignment() & ~int(Qt::TextWordWrap)));
    setWordWrap(textAlignment() & Qt::TextWordWrap);
}

// Text always sits at the top. SS_CENTER and SS_RIGHT choose the horizontal side, and any other
// type aligns left. Every type except SS_SIMPLE and SS_LEFTNOWORDWRAP wraps.
int StaticText::textAlignment() const {
    uint32_t type = style_ & SS_TYPEMASK;
    int align = Qt::AlignTop;
    if (type == SS_CENTER)
        align |= Qt::AlignHCenter;
    else if (type == SS_RIGHT)
        align |= Qt::AlignRight;
    else
        align |= Qt::AlignLeft;
    if (type != SS_SIMPLE && type != SS_LEFTNOWORDWRAP) align |= Qt::TextWordWrap;
    return align;
}

void StaticText::paintEvent(QPaintEvent *) {
    QPainter p(this);
    // The prefix argument is false when SS_NOPREFIX is set, so the '&' is then shown literally.
    look::drawText(p, contentsRect(), textAlignment(), text(), isEnabled(),
                   !(style_ & SS_NOPREFIX));
}

} // namespace win16::bwcc
