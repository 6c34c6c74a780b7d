// Pens and brushes: the objects a device context can select.
#pragma once

#define WIN16_GATE gdi
#include "win16/module_gate.h"

#include "win16/wingdi.h"

namespace win16::gdi {

struct GdiObject {
    enum class Kind { Pen, Brush };
    Kind kind = Kind::Pen;
    int style = PS_SOLID; // PS_SOLID or PS_NULL for pens; brushes: PS_NULL = hollow
    int width = 1;        // pens: width in device units (0 and 1 both mean one pixel)
    COLORREF color = 0;
    bool stock = false; // stock objects are shared and never deleted
    const char *traceName = "object";

    bool isPen() const { return kind == Kind::Pen; }
    bool isNull() const { return style == PS_NULL; }
};

// The object named by a handle, or nullptr.
const GdiObject *objectFromHandle(HGDIOBJ handle);

// A new pen; 0 when the object table is full.
HGDIOBJ createPenObject(int style, int width, COLORREF color);
// A new solid brush; 0 when the object table is full.
HGDIOBJ createBrushObject(COLORREF color);

// Frees a created object; stock objects and unknown handles are refused.
bool deleteGdiObject(HGDIOBJ handle);

// The handle of stock object n (WHITE_BRUSH .. NULL_PEN), or 0.
HGDIOBJ stockObject(int n);

} // namespace win16::gdi
