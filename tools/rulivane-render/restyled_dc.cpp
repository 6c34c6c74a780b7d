#include "tools/rulivane-render/restyled_dc.h"

#include <algorithm>

void RestyledDc::restylePen(int width, int newWidth, COLORREF color) {
    win16::gdi::GdiObject pen;
    pen.width = std::max(newWidth, 1);
    pen.color = color;
    restyled_[std::max(width, 1)] = pen;
}

void RestyledDc::selectStyle() {
    const auto restyled = restyled_.find(std::max(pen().width, 1));
    target_.select(0, restyled == restyled_.end() || pen().isNull() ? pen() : restyled->second);
    target_.select(0, brush());
}

void RestyledDc::line(POINT from, POINT to) {
    selectStyle();
    target_.moveTo(from.x, from.y);
    target_.lineTo(to.x, to.y);
}

void RestyledDc::drawEllipse(const RECT &box) {
    selectStyle();
    target_.ellipse(box.left, box.top, box.right, box.bottom);
}
