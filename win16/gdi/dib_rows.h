// The rows of a device-independent bitmap that SetDIBitsToDevice puts on a
// device, top down: the DIB's rows run from the bottom up, and a call may
// hand over only some of them (a band). Each row is given as 32-bit pixels
// when the device asks for it, so that a device writes it straight into
// its own rows.
#pragma once

#define WIN16_GATE gdi
#include "win16/module_gate.h"

#include "win16/wingdi.h"

#include <QRgb>

#include <functional>

namespace win16::gdi {

struct DibRows {
    int x = 0, y = 0;        // where the top left pixel goes
    int width = 0, rows = 0; // 0 rows: nothing is put
    // Writes row r (0 the top one) into out, width pixels.
    std::function<void(int r, QRgb *out)> row;
};

// What the call puts: the rows uStartScan .. + cScanLines - 1 that bits
// holds, within the DIB's rectangle of cx x cy from (xSrc, ySrc), placed
// with its top left at (xDest, yDest). Bit counts 1, 4, 8 and 24 without
// compression, rows from the bottom up (a positive height); anything else
// puts nothing. The rows keep what they read: they may be written after
// the call has returned.
DibRows dibRows(const BITMAPINFO &info, const void *bits, unsigned startScan, unsigned scanCount,
                int xDest, int yDest, int cx, int cy, int xSrc, int ySrc);

} // namespace win16::gdi
