#include "win16/bwcc/static_text.h"

#include "win16/bwcc/look.h"

#include <QPainter>

namespace win16::bwcc {

namespace {
constexpr uint32_t kCenter = 0x1, kRight = 0x2, kSimple = 0xB, kLeftNoWordWrap = 0xC,
                   kNoPrefix = 0x80;
}

StaticText::StaticText(int id, const QString &text, uint32_t style, QWidget *parent)
    : QLabel(text, parent), id_(id), style_(style) {
    setFocusPolicy(Qt::NoFocus);
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::Alignment(textAlignment() & ~int(Qt::TextWordWrap)));
    setWordWrap(textAlignment() & Qt::TextWordWrap);
}

int StaticText::textAlignment() const {
    uint32_t type = style_ & 0x1F;
    int align = Qt::AlignTop;
    if (type == kCenter)
        align |= Qt::AlignHCenter;
    else if (type == kRight)
        align |= Qt::AlignRight;
    else
        align |= Qt::AlignLeft;
    if (type != kSimple && type != kLeftNoWordWrap) align |= Qt::TextWordWrap;
    return align;
}

void StaticText::paintEvent(QPaintEvent *) {
    QPainter p(this);
    look::drawText(p, contentsRect(), textAlignment(), text(), isEnabled(), !(style_ & kNoPrefix));
}

} // namespace win16::bwcc
