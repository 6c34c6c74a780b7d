// The BWCC look: the grey, chiselled surface of a bordlg dialog and the
// bevels, dips and text the controls paint with. Sizes are in logical
// pixels, so the painter's device pixel ratio scales them with the screen.
#pragma once

#define WIN16_GATE bwcc
#include "win16/module_gate.h"

#include <QColor>
#include <QPalette>
#include <QRect>
#include <QString>

class QPainter;
class QWidget;

namespace win16::bwcc::look {

// The grey of the dialog surface and the shades that chisel it.
inline const QColor face{0xC4, 0xC4, 0xC4};
inline const QColor light{0xFF, 0xFF, 0xFF};
inline const QColor shadow{0x80, 0x80, 0x80};
inline const QColor frame{0x00, 0x00, 0x00};
inline const QColor text{0x00, 0x00, 0x00};
inline const QColor greyText{0x80, 0x80, 0x80};
inline const QColor mark{0x10, 0x30, 0x98}; // the dot of a radio button, the tick of a check box

// The palette of a bordlg dialog; its controls inherit it.
QPalette palette();

// A raised (or, sunken = true, recessed) edge of the given width inside r.
void drawBevel(QPainter &p, const QRect &r, bool sunken, int width = 1);
// A line engraved into the surface (a dip) or standing out of it (a bump):
// two 1-pixel lines, shadow and light, along the centre of r.
void drawHorizontalLine(QPainter &p, const QRect &r, bool raised = false);
void drawVerticalLine(QPainter &p, const QRect &r, bool raised = false);
// A control's text: '&' marks the underlined mnemonic (unless prefix is
// false), grey when the control is disabled.
void drawText(QPainter &p, const QRect &r, int alignment, const QString &s, bool enabled,
              bool prefix = true);
// The dotted rectangle of the control that has the focus.
void drawFocus(QPainter &p, const QRect &r);
// The rectangle drawText() fills, for placing the focus rectangle.
QRect textBounds(const QWidget &w, const QRect &r, int alignment, const QString &s,
                 bool prefix = true);

} // namespace win16::bwcc::look
