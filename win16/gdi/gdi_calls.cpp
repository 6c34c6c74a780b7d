// The GDI calls of the program, over the device-context and object tables.
#include "win16/gdi/device_context.h"
#include "win16/gdi/dib_rows.h"
#include "win16/gdi/gdi_object.h"
#include "win16/wingdi.h"

#include <algorithm>

using namespace win16::gdi;

// The style and width are passed on as given, and the object layer narrows them.
HPEN CreatePen(int16_t fnPenStyle, int16_t nWidth, COLORREF crColor) {
    return createPenObject(fnPenStyle, nWidth, crColor);
}

HBRUSH CreateSolidBrush(COLORREF crColor) {
    return createBrushObject(crColor);
}

BOOL PatBlt(HDC hdc, int16_t x, int16_t y, int16_t nWidth, int16_t nHeight, DWORD dwRop) {
    DeviceContext *dc = deviceContext(hdc);
    // Only the PATCOPY raster operation is drawn; any other, or an unknown handle, fails without
    // drawing.
    if (!dc || dwRop != PATCOPY) return FALSE;
    // A negative width or height reaches left or up from the point.
    const int left = std::min<int>(x, x + nWidth), right = std::max<int>(x, x + nWidth);
    const int top = std::min<int>(y, y + nHeight), bottom = std::max<int>(y, y + nHeight);
    // For x = 10 and nWidth = -4, left is 6 and right is 10, and the RECT keeps right and bottom
    // excluded, as patBlt expects.
    dc->patBlt(RECT{static_cast<int16_t>(left), static_cast<int16_t>(top),
                    static_cast<int16_t>(right), static_cast<int16_t>(bottom)});
    return TRUE;
}

int16_t SetDIBitsToDevice(HDC hdc, int16_t XDest, int16_t YDest, int16_t cx, int16_t cy,
                          int16_t XSrc, int16_t YSrc, UINT uStartScan, UINT cScanLines,
                          const void *lpvBits, const BITMAPINFO *lpbmi, UINT fuColorUse) {
    DeviceContext *dc = deviceContext(hdc);
    // Only colour tables of RGB values are taken; any other colour use puts nothing and returns 0.
    if (!dc || !lpbmi || fuColorUse != DIB_RGB_COLORS) return 0;
    const DibRows put =
        dibRows(*lpbmi, lpvBits, uStartScan, cScanLines, XDest, YDest, cx, cy, XSrc, YSrc);
    // An unsupported DIB format, or a band that misses the source rectangle, yields no rows, and
    // the device is not called.
    if (!put.rows) return 0;
    dc->putRows(put);
    // The count returned is the rows put, which may be fewer than the rows handed over.
    return static_cast<int16_t>(put.rows);
}

HGDIOBJ GetStockObject(int16_t fnObject) {
    return stockObject(fnObject);
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ hgdiobj) {
    DeviceContext *dc = deviceContext(hdc);
    const GdiObject *object = objectFromHandle(hgdiobj);
    // A handle that names neither a context nor a pen or brush leaves the selection as it was and
    // returns 0.
    if (!dc || !object) return 0;
    return dc->select(hgdiobj, *object);
}

BOOL DeleteObject(HGDIOBJ hObject) {
    return deleteGdiObject(hObject) ? TRUE : FALSE;
}

DWORD MoveTo(HDC hdc, int16_t x, int16_t y) {
    DeviceContext *dc = deviceContext(hdc);
    if (!dc) return 0;
    POINT old = dc->position();
    dc->moveTo(x, y);
    // The old position packs x into the low word and y into the high word, each as its 16-bit
    // pattern: (-1, 2) gives 0x0002FFFF.
    return static_cast<DWORD>(static_cast<WORD>(old.x)) |
           (static_cast<DWORD>(static_cast<WORD>(old.y)) << 16);
}

BOOL LineTo(HDC hdc, int16_t x, int16_t y) {
    DeviceContext *dc = deviceContext(hdc);
    if (!dc) return FALSE;
    dc->lineTo(x, y);
    return TRUE;
}

BOOL Ellipse(HDC hdc, int16_t left, int16_t top, int16_t right, int16_t bottom) {
    DeviceContext *dc = deviceContext(hdc);
    if (!dc) return FALSE;
    dc->ellipse(left, top, right, bottom);
    return TRUE;
}

int16_t GetDeviceCaps(HDC hdc, int16_t nIndex) {
    DeviceContext *dc = deviceContext(hdc);
    // An unknown context answers 0 for every index.
    return dc ? static_cast<int16_t>(dc->deviceCaps(nIndex)) : 0;
}

int16_t Escape(HDC hdc, int16_t nEscape, int16_t cbInput, LPCSTR lpvInData, void *lpvOutData) {
    DeviceContext *dc = deviceContext(hdc);
    if (!dc) return SP_ERROR;
    return static_cast<int16_t>(dc->escape(nEscape, cbInput, lpvInData, lpvOutData));
}

HDC ResetDC(HDC hdc, const DEVMODE *lpdm) {
    DeviceContext *dc = deviceContext(hdc);
    // A null DEVMODE, or a context that refuses the new settings, gives 0; success returns the
    // same handle.
    return dc && lpdm && dc->reset(*lpdm) ? hdc : 0;
}

BOOL DeleteDC(HDC hdc) {
    // The returned owner destroys the context as it goes out of scope, and an unknown handle gives
    // FALSE.
    return removeDeviceContext(hdc) ? TRUE : FALSE;
}
