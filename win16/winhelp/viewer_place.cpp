/*
 * Works out the help viewer's size and then its top-left corner on one work area. viewerSize
 * yields a size; viewerPlace takes a frame size that is already known and puts that frame beside
 * the asking window. Both use QRect's right() and bottom(), which are one less than the edge, so
 * every edge test adds 1.
 */
#include "win16/winhelp/viewer_place.h"

#include <algorithm>

namespace win16::winhelp {

QSize viewerSize(const QRect &area, const QSize &remembered, const QSize &least) {
    const QSize most = area.size() * 9 / 10;
    const QSize wanted = remembered.isValid()
                             ? remembered
                             : QSize(area.width() * 2 / 5, area.height() * 3 / 4).expandedTo(least);
    // The upper bound goes last, so it wins over `least` on a small area. With an area of
    // 1000x800, nothing remembered and a least of 300x300, the result is 400x600, under the most
    // of 900x720.
    return wanted.boundedTo(most).expandedTo(QSize(1, 1));
}

QPoint viewerPlace(const QSize &frame, const QRect &asking, const QRect &area) {
    int x;
    if (!asking.isValid())
        x = area.right() + 1 - frame.width();
    else if (asking.right() + 1 + frame.width() <= area.right() + 1)
        x = asking.right() + 1;
    else if (asking.left() - frame.width() >= area.left())
        x = asking.left() - frame.width();
    else
        x = area.right() + 1 - frame.width();
    const int y = asking.isValid() ? asking.top() : area.top();
    // The upper bounds go through std::max so that a frame wider or taller than the area starts at
    // the area's left or top edge instead of giving clamp a high bound below its low one. An area
    // from 0 to 999 and a frame 1200 wide give x = 0.
    return {std::clamp(x, area.left(), std::max(area.left(), area.right() + 1 - frame.width())),
            std::clamp(y, area.top(), std::max(area.top(), area.bottom() + 1 - frame.height()))};
}

} // namespace win16::winhelp
