// Where the help viewer opens: at a size relative to the screen of the
// window that asks for help (or at the size the user last gave it), beside
// that window, wholly on that screen's work area.
#pragma once

#define WIN16_GATE winhelp
#include "win16/module_gate.h"

#include <QRect>
#include <QSize>

namespace win16::winhelp {

// The viewer's size on a work area: the size remembered (when valid), else
// two fifths of the area's width and three quarters of its height; never
// less than `least` (a readable line and page of text) nor more than nine
// tenths of the area.
QSize viewerSize(const QRect &area, const QSize &remembered, const QSize &least);

// Where a viewer of that frame size goes beside the asking window's frame:
// to its right where there is room, else to its left, else against the
// area's right edge; level with the window's top (no window: the area's
// top right corner), and moved onto the area.
QPoint viewerPlace(const QSize &frame, const QRect &asking, const QRect &area);

} // namespace win16::winhelp
