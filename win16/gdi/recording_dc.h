// A device context that keeps what is drawn on it, to be drawn again onto
// another context later (rule_in_parts.h). It answers the device
// capabilities of a raster surface of its size.
#pragma once

#define WIN16_GATE gdi
#include "win16/module_gate.h"

#include "win16/gdi/device_context.h"
#include "win16/gdi/stroke_list.h"

namespace win16::gdi {

class RecordingDc final : public DeviceContext {
  public:
    RecordingDc(int width, int height, int dotsPerInch);

    int deviceCaps(int index) const override;

    const StrokeList &strokes() const { return strokes_; }

  protected:
    void line(POINT from, POINT to) override;
    void drawEllipse(const RECT &box) override;

  private:
    int width_, height_, dpi_;
    StrokeList strokes_;
};

} // namespace win16::gdi
