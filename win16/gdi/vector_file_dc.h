// A device context that writes the drawing as a compact vector file, PDF or
// SVG. Only what the program draws is supported: lines and unfilled
// ellipses (the renderer's labels go through the paper engine). Strokes are
// kept until finish(), which writes each distinct stroke once (the widest
// of a place: drawn over it, the others cannot be seen), strokes of one pen
// in one path, and in a PDF every set of equal line segments as one shape
// placed again and again, so that the deflated page holds little more than
// its spacing.
#pragma once

#define WIN16_GATE gdi
#include "win16/module_gate.h"

#include "win16/gdi/device_context.h"
#include "win16/gdi/stroke_list.h"

#include <string>
#include <vector>

namespace win16::gdi {

class VectorFileDc final : public DeviceContext {
  public:
    enum class Format { Pdf, Svg };

    // width x height device units on a page of pageWidth x pageHeight points.
    VectorFileDc(Format format, int width, int height, double pageWidth, double pageHeight);

    int deviceCaps(int index) const override;

    // Device units of `points` points each from `left`, `top` points of the
    // page's top left corner on, in place of the whole page.
    void place(double points, double left, double top);

    // The complete file.
    std::string finish();

  protected:
    void line(POINT from, POINT to) override;
    void drawEllipse(const RECT &box) override;

  private:
    using Stroke = StrokeList::Stroke;

    std::string pdf(const std::vector<Stroke> &strokes) const;
    std::string svg(const std::vector<Stroke> &strokes) const;
    bool placed() const; // by place(), not over the whole page

    Format format_;
    int width_, height_;
    double pageWidth_, pageHeight_;
    double scaleX_, scaleY_, left_ = 0, top_ = 0; // points a device unit; the origin
    StrokeList strokes_;
};

} // namespace win16::gdi
