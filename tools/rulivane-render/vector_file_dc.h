// A device context that writes DrawGraph's drawing as a compact vector
// file, PDF or SVG, over the whole page or placed on a sheet with margins.
// Only what the program draws is supported: lines and unfilled ellipses
// (the renderer's labels go through the paper engine). Strokes are
// kept until finish(), which writes each distinct stroke once (the widest
// of a place: drawn over it, the others cannot be seen), strokes of one pen
// in one path, and in a PDF every set of equal line segments as one shape
// placed again and again, so that the deflated page holds little more than
// its spacing.
#pragma once

#include "win16/gdi/device_context.h"
#include "win16/gdi/stroke_list.h"

#include <string>
#include <tuple>
#include <vector>

namespace render {

class VectorFileDc final : public win16::gdi::DeviceContext {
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
    using Stroke = win16::gdi::StrokeList::Stroke;

    // A PDF page's content stream and the line vectors (dx, dy, width) of
    // the shapes it places, /S1 first.
    struct PdfPage {
        std::string content;
        std::vector<std::tuple<int, int, int>> shapes;
    };
    PdfPage pdfPage(const std::vector<Stroke> &strokes) const;
    std::string pdf(const PdfPage &page) const;
    std::string svg(const std::vector<Stroke> &strokes) const;
    bool placed() const; // by place(), not over the whole page

    Format format_;
    int width_, height_;
    double pageWidth_, pageHeight_;
    double scaleX_, scaleY_, left_ = 0, top_ = 0; // points a device unit; the origin
    win16::gdi::StrokeList strokes_;
};

} // namespace render
