// A device context that writes the drawing as a compact vector file, PDF or
// SVG: strokes of one pen share one path, coordinates are device units
// scaled to the page, and the PDF content is deflated. Only the outlines
// the program draws are supported: lines and unfilled ellipses in black.
#pragma once

#include "win16/gdi/device_context.h"

#include <string>

namespace win16::gdi {

class VectorFileDc final : public DeviceContext {
  public:
    enum class Format { Pdf, Svg };

    // width x height device units on a page of pageWidth x pageHeight points.
    VectorFileDc(Format format, int width, int height, double pageWidth, double pageHeight);

    int deviceCaps(int index) const override;
    // The complete file.
    std::string finish();

  protected:
    void line(POINT from, POINT to) override;
    void drawEllipse(const RECT &box) override;

  private:
    void usePen();
    void flushPath();
    void num(double v);

    Format format_;
    int width_, height_;
    double pageWidth_, pageHeight_;
    std::string body_;              // finished paths
    std::string path_;              // the path being built for the current width
    int pathWidth_ = 0;             // pen width of path_
    POINT pathEnd_{-32768, -32768}; // where path_ ends, to join lines
};

} // namespace win16::gdi
