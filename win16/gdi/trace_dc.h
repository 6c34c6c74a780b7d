// A device context that records each drawing call as one line of text:
//   SelectObject NAME | MoveTo X Y | LineTo X Y | Ellipse L T R B |
//   PatBlt L T R B | SetDIBitsToDevice X Y WIDTH HEIGHT
// The format is a contract that other tools compare byte for byte.
#pragma once

#define WIN16_GATE gdi
#include "win16/module_gate.h"

#include "win16/gdi/device_context.h"

#include <string>

namespace win16::gdi {

class TraceDc final : public DeviceContext {
  public:
    // Appends to out; width and height answer HORZRES and VERTRES.
    TraceDc(std::string &out, int width, int height) : out_(out), width_(width), height_(height) {}

    int deviceCaps(int index) const override;
    void putRows(const DibRows &rows) override;

  protected:
    void onSelect(const GdiObject &object) override;
    void onMoveTo(int x, int y) override;
    void line(POINT from, POINT to) override;
    void drawEllipse(const RECT &box) override;
    void fillBox(const RECT &box, COLORREF color) override;

  private:
    void number(int value);
    // A line of the call's name and four numbers.
    void call(const char *name, int a, int b, int c, int d);

    std::string &out_;
    int width_;
    int height_;
};

} // namespace win16::gdi
