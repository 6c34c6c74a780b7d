// A device context on a QPainter: a window, a QImage, a printer; or, with
// no painter, straight on the bits of a 32-bit or 1-bit image.
//
// On a raster surface it keeps the platform's pixel rules, antialiasing off:
// LineTo paints from the current position up to but not including the end
// point; Ellipse is inscribed in its box up to but not including right and
// bottom; the null brush fills nothing. A 1-pixel pen paints the line's own
// pixels, a 2-pixel pen each of them widened to a 2 x 2 square reaching one
// pixel up and left (so a vertical line at x covers x-1 and x). A stroke
// drawn before in the same colour at least as wide is not drawn again: with
// nothing of another colour drawn or filled since, painting it again would
// change no pixel. Where
// it can write the image's bits itself it does, lines and ellipses
// included, choosing the pixels Qt's painter would (raster_shapes.h).
//
// On a vector surface (a printer, a PDF) lines and ellipses are drawn as
// their ideal geometry with the pen's width in device units.
#pragma once

#define WIN16_GATE gdi
#include "win16/module_gate.h"

#include "win16/gdi/device_context.h"
#include "win16/gdi/image_bits.h"
#include "win16/gdi/ruling_thread.h"

#include <QPainter>
#include <QSize>

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

namespace win16::gdi {

class StrokeUnion;

class PainterDc : public DeviceContext {
  public:
    enum class Surface { Raster, Vector };

    PainterDc(QPainter &painter, QSize size, Surface surface, int dotsPerInch = 96);
    // A raster context without a painter, straight on an image's bits.
    PainterDc(ImageBits bits, int dotsPerInch);
    // Returns once every stroke drawn is ruled (flush()).
    ~PainterDc() override;

    int deviceCaps(int index) const override;
    void putRows(const DibRows &rows) override;
    // The painter, with everything drawn so far ruled; only for a context
    // made on one.
    QPainter &painter() {
        flush();
        return *painter_;
    }
    // On an image's bits: from now on hands its strokes to a thread that
    // rules them while more are drawn (ruling_thread.h).
    void ruleAlongside();
    // Returns once every stroke drawn so far is ruled.
    void flush();
    // The rectangle a context on an image's bits rules into.
    QRect clip() const { return bits_ ? bits_->clip() : QRect(QPoint(0, 0), size_); }
    // On an image's bits without a painter: rules strokes of one colour as
    // their union, as drawing them would.
    void rule(const StrokeUnion &strokes, COLORREF color);

  protected:
    void line(POINT from, POINT to) override;
    void drawEllipse(const RECT &box) override;
    void fillBox(const RECT &box, COLORREF color) override;

  private:
    // Before pixels are written other than by a stroke: the strokes drawn
    // so far are ruled, and none is taken as drawn any longer.
    void beforeOverwrite();

    // Whether the same stroke was drawn before with this pen's colour and
    // width or wider, and nothing in another colour since; records it if not.
    bool alreadyDrawn(bool ellipse, int a, int b, int c, int d);
    // Forgets the strokes drawn before when the colour is another.
    void drawingIn(COLORREF color);
    void rasterLine(POINT from, POINT to);
    void rasterEllipse(const RECT &box);
    // A solid rectangle: into the image's bits where it can, else painted.
    void fill(QRect r, QColor color);
    // The image's pixel value of a colour.
    uint32_t pixel(QColor color);
    // The painter's pen for Qt's own 1-pixel lines and outlines.
    void useCosmeticPen(QColor color);

    QPainter *painter_;
    QSize size_;
    Surface surface_;
    int dpi_;
    std::optional<ImageBits> bits_;                 // the image's pixels, when written directly
    std::optional<QRgb> cosmeticPen_;               // the colour of the pen set on the painter
    std::vector<std::pair<QRgb, uint32_t>> pixels_; // pixel values of the colours used
    struct StrokeKey {
        uint64_t coords; // the four coordinates, 16 bits each
        uint32_t style;  // ellipse bit, pen width, pen colour
        bool operator==(const StrokeKey &) const = default;
    };
    struct StrokeHash {
        std::size_t operator()(const StrokeKey &k) const {
            return std::hash<uint64_t>()(k.coords * 0x9E3779B97F4A7C15ull ^ k.style);
        }
    };
    std::unordered_set<StrokeKey, StrokeHash> drawn_;
    std::unordered_set<StrokeKey, StrokeHash> outlined_; // 1-pixel outlines drawn
    std::optional<COLORREF> color_;                      // of the strokes in drawn_ and outlined_
    std::unique_ptr<RulingThread> ruling_;               // rules the strokes, when it is there
    bool stroked_ = false; // strokes handed to ruling_ since it was made
};

} // namespace win16::gdi
