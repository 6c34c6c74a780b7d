// A device context on a QPainter: a window, a QImage, a printer.
//
// On a raster surface it keeps the platform's pixel rules, antialiasing off:
// LineTo paints from the current position up to but not including the end
// point; Ellipse is inscribed in its box up to but not including right and
// bottom; the null brush fills nothing. A 1-pixel pen paints the line's own
// pixels, a 2-pixel pen each of them widened to a 2 x 2 square reaching one
// pixel up and left (so a vertical line at x covers x-1 and x). A primitive
// identical to the one just drawn, with the same pen, is skipped: all lines
// are drawn in one colour, so painting it again would change nothing.
//
// On a vector surface (a printer, a PDF) lines and ellipses are drawn as
// their ideal geometry with the pen's width in device units.
#pragma once

#include "win16/gdi/device_context.h"

#include <QPainter>
#include <QSize>

namespace win16::gdi {

class PainterDc : public DeviceContext {
  public:
    enum class Surface { Raster, Vector };

    PainterDc(QPainter &painter, QSize size, Surface surface, int dotsPerInch = 96);

    int deviceCaps(int index) const override;
    QPainter &painter() { return painter_; }

  protected:
    void line(POINT from, POINT to) override;
    void drawEllipse(const RECT &box) override;

  private:
    enum class Last { None, Line, Ellipse };
    bool repeats(Last kind, int a, int b, int c, int d);
    void rasterLine(POINT from, POINT to);
    void rasterEllipse(const RECT &box);

    QPainter &painter_;
    QSize size_;
    Surface surface_;
    int dpi_;
    Last last_ = Last::None;
    int lastCoords_[4] = {};
    const GdiObject *lastPen_ = nullptr;
};

} // namespace win16::gdi
