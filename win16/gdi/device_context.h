// A device context: the surface the program draws on, named by an HDC.
// Subclasses realise it on a QPainter, as a recording or as a trace of
// calls (and a program's own contexts, such as the renderer's, may pass the
// drawing on to another); the Win16 calls in gdi_calls.cpp go through this
// interface.
#pragma once

#define WIN16_GATE gdi
#include "win16/module_gate.h"

#include "win16/gdi/gdi_object.h"
#include "win16/wingdi.h"

#include <memory>

namespace win16::gdi {

struct DibRows;

class DeviceContext {
  public:
    DeviceContext();
    virtual ~DeviceContext() = default;
    DeviceContext(const DeviceContext &) = delete;
    DeviceContext &operator=(const DeviceContext &) = delete;

    // Selects a pen or brush and returns the handle it replaces.
    HGDIOBJ select(HGDIOBJ handle, const GdiObject &object);
    void moveTo(int x, int y);
    void lineTo(int x, int y);
    void ellipse(int left, int top, int right, int bottom);
    // PatBlt: the rectangle (right and bottom excluded) filled with the
    // selected brush; nothing for the null brush or an empty rectangle.
    void patBlt(const RECT &box);
    // SetDIBitsToDevice: the bitmap's rows, top down, put where they go.
    virtual void putRows(const DibRows &) {}

    virtual int deviceCaps(int index) const;
    virtual int escape(int code, int inputSize, const char *input, void *output);
    // ResetDC: false for a device that takes no new settings.
    virtual bool reset(const DEVMODE &) { return false; }

    const GdiObject &pen() const { return *pen_; }
    const GdiObject &brush() const { return *brush_; }
    POINT position() const { return position_; }

  protected:
    // The answers of a raster surface of width x height pixels at
    // dotsPerInch: sizes in pixels and millimetres, and the resolution.
    int rasterCaps(int index, int width, int height, int dotsPerInch) const;
    // What each kind does with a call; the base keeps the selection and the
    // current position. line() draws from..to, the end point excluded.
    virtual void onSelect(const GdiObject &) {}
    virtual void onMoveTo(int, int) {}
    virtual void line(POINT from, POINT to) = 0;
    virtual void drawEllipse(const RECT &box) = 0;
    // A rectangle filled with a colour; a context that draws no fills
    // leaves it.
    virtual void fillBox(const RECT &, COLORREF) {}

  private:
    const GdiObject *pen_;
    const GdiObject *brush_;
    HGDIOBJ penHandle_;
    HGDIOBJ brushHandle_;
    POINT position_{0, 0};
};

// Registers a device context and gives it a handle (0 when the table is full).
HDC addDeviceContext(std::unique_ptr<DeviceContext> dc);
DeviceContext *deviceContext(HDC hdc);
// Takes the context out of the table; DeleteDC and EndPaint use this.
std::unique_ptr<DeviceContext> removeDeviceContext(HDC hdc);

} // namespace win16::gdi
