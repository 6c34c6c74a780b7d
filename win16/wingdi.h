// GDI's part of the platform interface (win16/gdi): pens and stock
// objects, drawing on a device context, its capabilities and the printing
// escapes.
#pragma once

#define WIN16_GATE gdi
#include "win16/module_gate.h"

#include "win16/windef.h"

#define PS_SOLID 0
#define PS_NULL 5

#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8

#define HORZSIZE 4
#define VERTSIZE 6
#define HORZRES 8
#define VERTRES 10
#define LOGPIXELSX 88
#define LOGPIXELSY 90

#define NEWFRAME 1
#define ABORTDOC 2
#define SETABORTPROC 9
#define STARTDOC 10
#define ENDDOC 11
// Output: a POINT, the whole sheet in device units; the printable area's
// top-left corner on it.
#define GETPHYSPAGESIZE 12
#define GETPRINTINGOFFSET 13
// Input: a WORD count, then that many bytes of the printer's own language
// (here PDF), added to the document; a document given so is printed as it
// is, at its own size, and what is drawn on its pages is not.
#define PASSTHROUGH 19

// A printer's settings as ResetDC takes them: of the fields dmFields
// names, the orientation, and the sheet held upright in tenths of a mm.
struct DEVMODE {
    char dmDeviceName[32];
    WORD dmSpecVersion;
    WORD dmDriverVersion;
    WORD dmSize;
    WORD dmDriverExtra;
    DWORD dmFields;
    int16_t dmOrientation;
    int16_t dmPaperSize;
    int16_t dmPaperLength;
    int16_t dmPaperWidth;
    int16_t dmScale;
    int16_t dmCopies;
    int16_t dmDefaultSource;
    int16_t dmPrintQuality;
    int16_t dmColor;
    int16_t dmDuplex;
};
#define DM_ORIENTATION 0x00000001L
#define DM_PAPERSIZE 0x00000002L
#define DM_PAPERLENGTH 0x00000004L
#define DM_PAPERWIDTH 0x00000008L
#define DMORIENT_PORTRAIT 1
#define DMORIENT_LANDSCAPE 2

// PatBlt's raster operation: the rectangle takes the selected brush.
#define PATCOPY 0x00F00021L

// Device-independent bitmaps: a header, a colour table, rows of pixels
// from the bottom row up, each row a whole number of DWORDs.
#define BI_RGB 0L
#define DIB_RGB_COLORS 0

struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount; // 1, 4, 8 (a colour table) or 24 (blue, green, red)
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed; // colours in the table; 0: 2 to the bit count
    DWORD biClrImportant;
};
struct RGBQUAD {
    BYTE rgbBlue, rgbGreen, rgbRed, rgbReserved;
};
struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1]; // as many as the header says
};

#define SP_ERROR (-1)
#define SP_APPABORT (-2)
#define SP_USERABORT (-3)

HPEN CreatePen(int16_t fnPenStyle, int16_t nWidth, COLORREF crColor);
HBRUSH CreateSolidBrush(COLORREF crColor);
// Fills a rectangle with the selected brush (PATCOPY).
BOOL PatBlt(HDC hdc, int16_t x, int16_t y, int16_t nWidth, int16_t nHeight, DWORD dwRop);
// Puts cScanLines rows of a DIB, from row uStartScan (counted from the
// bottom), onto the device: the DIB's rectangle of cx x cy from (XSrc,
// YSrc) (its lower left corner, from the DIB's bottom left) goes to the
// rectangle whose top left is (XDest, YDest). Returns the rows put.
int16_t SetDIBitsToDevice(HDC hdc, int16_t XDest, int16_t YDest, int16_t cx, int16_t cy,
                          int16_t XSrc, int16_t YSrc, UINT uStartScan, UINT cScanLines,
                          const void *lpvBits, const BITMAPINFO *lpbmi, UINT fuColorUse);
HGDIOBJ GetStockObject(int16_t fnObject);
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ hgdiobj);
BOOL DeleteObject(HGDIOBJ hObject);
DWORD MoveTo(HDC hdc, int16_t x, int16_t y);
BOOL LineTo(HDC hdc, int16_t x, int16_t y);
BOOL Ellipse(HDC hdc, int16_t left, int16_t top, int16_t right, int16_t bottom);
int16_t GetDeviceCaps(HDC hdc, int16_t nIndex);
int16_t Escape(HDC hdc, int16_t nEscape, int16_t cbInput, LPCSTR lpvInData, void *lpvOutData);
// A printer context's settings changed before its next document: the
// sheet (DM_PAPERWIDTH and DM_PAPERLENGTH) and the orientation. hdc, or 0
// when the context takes no such change (another device, or a document
// under way).
HDC ResetDC(HDC hdc, const DEVMODE *lpdm);
BOOL DeleteDC(HDC hdc);
