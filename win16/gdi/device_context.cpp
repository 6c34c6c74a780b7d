/*
 * Keeps the state that every device context shares: the selected pen and brush with their handles,
 * and the current position. It turns the public drawing calls into the virtual hooks a subclass
 * supplies. A new context starts with the stock black pen and white brush. A process-wide table
 * maps HDC handles to the contexts it owns.
 */
#include "win16/gdi/device_context.h"

#include "win16/handle_table.h"

namespace win16::gdi {

DeviceContext::DeviceContext()
    : pen_(objectFromHandle(stockObject(BLACK_PEN))),
      brush_(objectFromHandle(stockObject(WHITE_BRUSH))), penHandle_(stockObject(BLACK_PEN)),
      brushHandle_(stockObject(WHITE_BRUSH)) {}

// The object's kind decides which slot it replaces. Only a pointer is kept, so the GdiObject must
// outlive its selection. onSelect runs after the swap, so a subclass sees the new object.
HGDIOBJ DeviceContext::select(HGDIOBJ handle, const GdiObject &object) {
    HGDIOBJ old;
    if (object.isPen()) {
        old = penHandle_;
        pen_ = &object;
        penHandle_ = handle;
    } else {
        old = brushHandle_;
        brush_ = &object;
        brushHandle_ = handle;
    }
    onSelect(object);
    return old;
}

void DeviceContext::moveTo(int x, int y) {
    // Coordinates are narrowed to int16_t, as Win16 points hold them.
    position_ = {static_cast<int16_t>(x), static_cast<int16_t>(y)};
    onMoveTo(x, y);
}

void DeviceContext::lineTo(int x, int y) {
    POINT to{static_cast<int16_t>(x), static_cast<int16_t>(y)};
    // line() is given the old position before the position moves, so successive LineTo calls join
    // end to start.
    line(position_, to);
    position_ = to;
}

void DeviceContext::ellipse(int left, int top, int right, int bottom) {
    drawEllipse(RECT{static_cast<int16_t>(left), static_cast<int16_t>(top),
                     static_cast<int16_t>(right), static_cast<int16_t>(bottom)});
}

void DeviceContext::patBlt(const RECT &box) {
    if (brush_->isNull() || box.right <= box.left || box.bottom <= box.top) return;
    fillBox(box, brush_->color);
}

int DeviceContext::deviceCaps(int index) const {
    switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY:
        return 96;
    default:
        return 0;
    }
}

int DeviceContext::rasterCaps(int index, int width, int height, int dotsPerInch) const {
    switch (index) {
    case HORZRES:
        return width;
    case VERTRES:
        return height;
    case LOGPIXELSX:
    case LOGPIXELSY:
        return dotsPerInch;
    case HORZSIZE:
        // Millimetres come from pixels at 25.4 mm an inch, in integers: 1920 pixels at 96 dpi
        // gives 1920 * 254 / 960 = 508.
        return width * 254 / (dotsPerInch * 10);
    case VERTSIZE:
        return height * 254 / (dotsPerInch * 10);
    default:
        // Any other index falls to the base answers, which know only the logical resolution.
        return DeviceContext::deviceCaps(index);
    }
}

int DeviceContext::escape(int, int, const char *, void *) {
    return 0;
}

namespace {
HandleTable<DeviceContext> &contexts() {
    // One table serves the process and is built on first use.
    static HandleTable<DeviceContext> table(0x2000);
    return table;
}
} // namespace

HDC addDeviceContext(std::unique_ptr<DeviceContext> dc) {
    return contexts().add(std::move(dc));
}
DeviceContext *deviceContext(HDC hdc) {
    return contexts().get(hdc);
}
std::unique_ptr<DeviceContext> removeDeviceContext(HDC hdc) {
    return contexts().remove(hdc);
}

} // namespace win16::gdi
