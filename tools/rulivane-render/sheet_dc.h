// A device context that records what DrawGraph draws as a sheet of the
// paper engine: device units become millimetres by a placement, the
// program's 1-unit pen draws minor lines and its 2-unit pen major ones.
#pragma once

#include "paper/sheet.h"
#include "win16/gdi/device_context.h"
#include "win16/gdi/stroke_list.h"

namespace render {

struct Placement {
    double mmPerUnit = 1;     // the size of a device unit
    double left = 0, top = 0; // where unit (0, 0) lies on the sheet, in mm
};

class SheetDc final : public win16::gdi::DeviceContext {
  public:
    // An area of width x height units; minor and major are the pens of the
    // program's 1-unit and 2-unit pens.
    SheetDc(int width, int height, int dotsPerInch, Placement placement, paper::Pen minor,
            paper::Pen major);

    int deviceCaps(int index) const override;

    // Adds what was drawn to the sheet: each place once, at its widest pen.
    void finish(paper::Sheet &sheet) const;

  protected:
    void line(POINT from, POINT to) override;
    void drawEllipse(const RECT &box) override;

  private:
    int width_, height_, dpi_;
    Placement placement_;
    paper::Pen minor_, major_;
    win16::gdi::StrokeList strokes_;
};

} // namespace render
