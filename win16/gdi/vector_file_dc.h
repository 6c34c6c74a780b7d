// A device context that writes the drawing as a compact vector file, PDF or
// SVG. Only what the program draws is supported: black lines and unfilled
// ellipses. Strokes are kept until finish(), which writes each distinct
// stroke once (a thin one under a thick one of the same place is left
// out: in one colour it cannot be seen), strokes of one pen in one path,
// and in a PDF every set of equal line segments as one shape placed again
// and again, so that the deflated page holds little more than its spacing.
#pragma once

#include "win16/gdi/device_context.h"

#include <string>
#include <vector>

namespace win16::gdi {

class VectorFileDc final : public DeviceContext {
  public:
    enum class Format { Pdf, Svg };

    // width x height device units on a page of pageWidth x pageHeight points.
    VectorFileDc(Format format, int width, int height, double pageWidth, double pageHeight);

    int deviceCaps(int index) const override;
    // The complete file.
    std::string finish();

    struct Stroke {
        bool ellipse;
        int width;
        int a, b, c, d; // line from (a, b) to (c, d), or the ellipse's box
    };

  protected:
    void line(POINT from, POINT to) override;
    void drawEllipse(const RECT &box) override;

  private:
    std::string pdf(const std::vector<Stroke> &strokes) const;
    std::string svg(const std::vector<Stroke> &strokes) const;

    Format format_;
    int width_, height_;
    double pageWidth_, pageHeight_;
    std::vector<Stroke> strokes_;
};

} // namespace win16::gdi
