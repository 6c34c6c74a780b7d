// The rows of a device-independent bitmap that SetDIBitsToDevice puts on a
// device, as a top-down image: the DIB's rows run from the bottom up, and
// a call may hand over only some of them (a band).
#pragma once

#define WIN16_GATE gdi
#include "win16/module_gate.h"

#include "win16/wingdi.h"

#include <QImage>

namespace win16::gdi {

struct DibRows {
    QImage image;     // null when no row is put
    int x = 0, y = 0; // where its top left pixel goes
    int rows = 0;     // the DIB's rows put, for the call's result
};

// What the call puts: the rows uStartScan .. + cScanLines - 1 that bits
// holds, within the DIB's rectangle of cx x cy from (xSrc, ySrc), placed
// with its top left at (xDest, yDest). Bit counts 1, 4, 8 and 24 without
// compression, rows from the bottom up (a positive height); anything else
// puts nothing.
DibRows dibRows(const BITMAPINFO &info, const void *bits, unsigned startScan, unsigned scanCount,
                int xDest, int yDest, int cx, int cy, int xSrc, int ySrc);

} // namespace win16::gdi
