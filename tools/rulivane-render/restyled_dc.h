// The program's pens drawn in the renderer's own line widths and colours:
// a context that passes DrawGraph's strokes on to a target context, each
// pen of a restyled width drawn with the pen given for it instead.
#pragma once

#include "win16/gdi/device_context.h"
#include "win16/gdi/gdi_object.h"

#include <map>

class RestyledDc final : public win16::gdi::DeviceContext {
  public:
    // Strokes go to `target`, which also answers for the device.
    explicit RestyledDc(win16::gdi::DeviceContext &target);

    // Draws every pen of the given width in device units (0 counts as 1)
    // with another width (at least 1) and colour instead.
    void restylePen(int width, int newWidth, COLORREF color);

    int deviceCaps(int index) const override { return target_.deviceCaps(index); }
    int escape(int code, int inputSize, const char *input, void *output) override {
        return target_.escape(code, inputSize, input, output);
    }

  protected:
    void onSelect(const win16::gdi::GdiObject &object) override;
    void line(POINT from, POINT to) override;
    void drawEllipse(const RECT &box) override;

  private:
    // The pen drawn in place of `pen`.
    const win16::gdi::GdiObject &styled(const win16::gdi::GdiObject &pen) const;

    win16::gdi::DeviceContext &target_;
    std::map<int, win16::gdi::GdiObject> restyled_; // by the original width
};
