/*
 * Wraps a target context: selections reach the target with pens swapped for their restyled
 * replacements, and lines and ellipses are replayed there as moveTo/lineTo and ellipse calls.
 */
#include "tools/rulivane-render/restyled_dc.h"

#include <algorithm>

RestyledDc::RestyledDc(win16::gdi::DeviceContext &target) : target_(target) {
    // The target starts with this context's current pen and brush.
    target_.select(0, pen());
    target_.select(0, brush());
}

void RestyledDc::restylePen(int width, int newWidth, COLORREF color) {
    win16::gdi::GdiObject pen;
    pen.width = std::max(newWidth, 1);
    pen.color = color;
    // Widths 0 and 1 share a key; the current pen is reselected at once so strokes still to come
    // use the new style.
    restyled_[std::max(width, 1)] = pen;
    target_.select(0, styled(this->pen()));
}

const win16::gdi::GdiObject &RestyledDc::styled(const win16::gdi::GdiObject &pen) const {
    const auto restyled = restyled_.find(std::max(pen.width, 1));
    // A null pen passes unchanged.
    return restyled == restyled_.end() || pen.isNull() ? pen : restyled->second;
}

// The target takes each pen and brush as it is selected, the pen restyled.
void RestyledDc::onSelect(const win16::gdi::GdiObject &object) {
    target_.select(0, object.isPen() ? styled(object) : object);
}

void RestyledDc::line(POINT from, POINT to) {
    target_.moveTo(from.x, from.y);
    target_.lineTo(to.x, to.y);
}

void RestyledDc::drawEllipse(const RECT &box) {
    target_.ellipse(box.left, box.top, box.right, box.bottom);
}
