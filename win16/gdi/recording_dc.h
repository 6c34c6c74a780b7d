// A device context that keeps what is drawn on it, to be drawn again onto
// another context later, whole or one band of rows at a time. It answers
// the device capabilities of a raster surface of its size.
#pragma once

#include "win16/gdi/device_context.h"

#include <cstdint>
#include <vector>

namespace win16::gdi {

class RecordingDc final : public DeviceContext {
  public:
    RecordingDc(int width, int height, int dotsPerInch);

    int deviceCaps(int index) const override;

    // Draws onto dc every stroke that can reach rows top .. top + rows - 1.
    void replay(DeviceContext &dc, int top, int rows) const;

  protected:
    void line(POINT from, POINT to) override;
    void drawEllipse(const RECT &box) override;

  private:
    struct Stroke {
        bool ellipse;
        uint16_t pen, brush; // indexes into styles_
        int16_t a, b, c, d;  // from (a, b) to (c, d), or the ellipse's box
    };
    uint16_t styleIndex(const GdiObject &object);
    void record(bool ellipse, int a, int b, int c, int d);

    int width_, height_, dpi_;
    std::vector<GdiObject> styles_;
    std::vector<Stroke> strokes_;
};

} // namespace win16::gdi
