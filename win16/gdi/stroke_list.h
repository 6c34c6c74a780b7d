// Strokes kept to be drawn later, each with the pen and brush it was drawn
// with: the page of a printer context, the recording of a raster picture,
// the page of a PDF or SVG file.
#pragma once

#define WIN16_GATE gdi
#include "win16/module_gate.h"

#include "win16/gdi/device_context.h"
#include "win16/gdi/gdi_object.h"

#include <cstdint>
#include <vector>

namespace win16::gdi {

class StrokeList {
  public:
    struct Stroke {
        bool ellipse;
        uint16_t pen, brush; // indexes of the styles
        int16_t a, b, c, d;  // from (a, b) to (c, d), or the ellipse's box
    };

    void record(const GdiObject &pen, const GdiObject &brush, bool ellipse, int a, int b, int c,
                int d);
    const std::vector<Stroke> &strokes() const { return strokes_; }
    void reserve(std::size_t n) { strokes_.reserve(n); }
    const GdiObject &style(uint16_t index) const { return styles_[index]; }
    // Whether the stroke changes no pixel, being recorded again, pen and
    // brush too: as the last one, or as the one before with only an
    // outline or line of the same colour between, none of them filled.
    bool repeats(const GdiObject &pen, const GdiObject &brush, bool ellipse, int a, int b, int c,
                 int d) const;
    // Draws s onto dc with its pen and brush.
    void draw(DeviceContext &dc, const Stroke &s) const;
    // The strokes that can be seen, in drawing order: each place once, at
    // its widest pen; every stroke when a filled ellipse may cover others.
    std::vector<Stroke> visible() const;
    // Drops the strokes; their styles stay for strokes taken out before.
    void clearStrokes() { strokes_.clear(); }
    void clear() {
        strokes_.clear();
        styles_.clear();
    }

  private:
    static bool sameStyle(const GdiObject &a, const GdiObject &b) {
        return a.kind == b.kind && a.style == b.style && a.width == b.width && a.color == b.color;
    }
    // The index of the object's style, looked for first at guess: inline,
    // as each stroke drawn asks it twice and the guess is right as a rule.
    uint16_t styleIndex(const GdiObject &object, uint16_t guess) {
        if (guess < styles_.size() && sameStyle(styles_[guess], object)) return guess;
        return findStyle(object);
    }
    // The index of the object's style, added when new.
    uint16_t findStyle(const GdiObject &object);

    std::vector<GdiObject> styles_;
    std::vector<Stroke> strokes_;
    uint16_t lastPen_ = 0, lastBrush_ = 0; // the styles of the last stroke
    uint16_t otherPen_ = 0;                // and the pen of a stroke before it
};

} // namespace win16::gdi
