// DrawPaper: a sheet of the engine's paper as the window shows it. The
// sheet is ruled by the engine's rasteriser at the resolution that makes it
// fit, a band of rows at a time, and each band is put on the device as the
// rows of one device-independent bitmap (bottom row first). Around it a
// desk of one colour, and a shadow at its right and bottom edges. A sheet
// made much smaller than its size (a dialog's preview) may be ruled at
// several times the resolution and each pixel shown as the mean of its
// samples: a line narrower than a pixel is a lighter one, and a dense
// paper stays a ruling, not a dark mass.
#include "draw.h"

#include "paper/sheet.h"
#include "paper/write/raster.h"

#include <string.h>

#include <algorithm>
#include <memory>
#include <vector>

#define DESKCOLOR RGB(118, 124, 132)
#define SHADOWCOLOR RGB(72, 76, 82)
#define BANDROWS 64

// The bitmap's header and a colour table as long as a palette gets.
struct DIBHEADER {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[256];
};

// Fills a rectangle of the device with a brush of that colour.
static void FillBox(HDC hdc, HBRUSH hbr, int x, int y, int cx, int cy) {
    if (cx <= 0 || cy <= 0) return;
    HGDIOBJ hOld = SelectObject(hdc, hbr);
    PatBlt(hdc, (int16_t)x, (int16_t)y, (int16_t)cx, (int16_t)cy, PATCOPY);
    SelectObject(hdc, hOld);
}

// One row of the rasteriser's pixels as a bitmap's row: as they are at 1,
// 4 and 8 bits a pixel, each 2-bit pixel widened to 4 bits.
static void BitmapRow(const BYTE *lpRow, BYTE *lpOut, int nDepth, int cx) {
    if (nDepth != 2) {
        memcpy(lpOut, lpRow, (size_t)(cx * nDepth + 7) / 8);
        return;
    }
    for (int x = 0; x < cx; x += 2) {
        BYTE b = lpRow[x / 4];
        int shift = 6 - 2 * (x % 4);
        BYTE hi = (BYTE)((b >> shift) & 3), lo = (BYTE)((b >> (shift - 2)) & 3);
        lpOut[x / 2] = (BYTE)(hi << 4 | lo);
    }
}

// The palette index of pixel x of a rasteriser's row at nDepth bits a pixel.
static int PixelIndex(const BYTE *lpRow, int nDepth, int x) {
    const int bit = x * nDepth;
    return (lpRow[bit / 8] >> (8 - nDepth - bit % 8)) & ((1 << nDepth) - 1);
}

// Rows of 24-bit bitmap pixels, each the mean of nSamples x nSamples pixels
// of the rasteriser's rows (nSamples times as many rows, each nSamples
// times as wide): rows top down, written bottom up into lpOut.
static void MeanRows(const BYTE *lpRows, size_t stride, int nDepth,
                     const std::vector<paper::Rgb> &palette, int nSamples, int cx, int rows,
                     BYTE *lpOut, size_t dibStride) {
    const int n2 = nSamples * nSamples;
    for (int r = 0; r < rows; r++) {
        BYTE *lpDib = lpOut + dibStride * (size_t)(rows - 1 - r);
        for (int x = 0; x < cx; x++) {
            int red = 0, green = 0, blue = 0;
            for (int sy = 0; sy < nSamples; sy++) {
                const BYTE *lpRow = lpRows + stride * (size_t)(r * nSamples + sy);
                for (int sx = 0; sx < nSamples; sx++) {
                    const paper::Rgb &c =
                        palette[(size_t)PixelIndex(lpRow, nDepth, x * nSamples + sx)];
                    red += c.r;
                    green += c.g;
                    blue += c.b;
                }
            }
            lpDib[3 * x] = (BYTE)((blue + n2 / 2) / n2);
            lpDib[3 * x + 1] = (BYTE)((green + n2 / 2) / n2);
            lpDib[3 * x + 2] = (BYTE)((red + n2 / 2) / n2);
        }
    }
}

void DrawPaper(HDC hdc, int16_t cxClient, int16_t cyClient, const paper::Sheet *sheet,
               int nSamples) {
    HBRUSH hbrDesk, hbrShadow;
    int margin, shadow, x0, y0, cx, cy;
    double scale;

    if (cxClient <= 0 || cyClient <= 0) return;
    hbrDesk = CreateSolidBrush(DESKCOLOR);
    // The sheet keeps a margin of desk around it, a fortieth of the
    // smaller side, and at least 4 pixels.
    margin = std::max(4, std::min<int>(cxClient, cyClient) / 40);
    scale = 0;
    if (sheet && sheet->width > 0 && sheet->height > 0)
        scale = std::min((cxClient - 2 * margin) / sheet->width,
                         (cyClient - 2 * margin) / sheet->height);
    if (scale <= 0) {
        FillBox(hdc, hbrDesk, 0, 0, cxClient, cyClient);
        DeleteObject(hbrDesk);
        return;
    }

    std::unique_ptr<paper::Raster> pRaster;
    try {
        pRaster = std::make_unique<paper::Raster>(*sheet, scale * 25.4 * nSamples);
    } catch (const paper::Error &) {
        // A sheet the rasteriser cannot rule (more colours than a bitmap's
        // table holds): the desk alone.
        FillBox(hdc, hbrDesk, 0, 0, cxClient, cyClient);
        DeleteObject(hbrDesk);
        return;
    }
    paper::Raster &raster = *pRaster;
    cx = raster.width() / nSamples;
    cy = raster.height() / nSamples;
    x0 = (cxClient - cx) / 2;
    y0 = (cyClient - cy) / 2;

    // The desk around the sheet, then its shadow.
    FillBox(hdc, hbrDesk, 0, 0, cxClient, y0);
    FillBox(hdc, hbrDesk, 0, y0 + cy, cxClient, cyClient - y0 - cy);
    FillBox(hdc, hbrDesk, 0, y0, x0, cy);
    FillBox(hdc, hbrDesk, x0 + cx, y0, cxClient - x0 - cx, cy);
    DeleteObject(hbrDesk);
    hbrShadow = CreateSolidBrush(SHADOWCOLOR);
    shadow = std::max(1, margin / 4);
    FillBox(hdc, hbrShadow, x0 + cx, y0 + shadow, shadow, cy);
    FillBox(hdc, hbrShadow, x0 + shadow, y0 + cy, cx, shadow);
    DeleteObject(hbrShadow);

    // The sheet a band at a time: the rasteriser's rows top down, the
    // bitmap's bottom up.
    static DIBHEADER bmi;
    const std::vector<paper::Rgb> &palette = raster.palette();
    const int nDepth = raster.depth();
    memset(&bmi, 0, sizeof bmi);
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = cx;
    bmi.bmiHeader.biHeight = cy;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biCompression = BI_RGB;
    if (nSamples > 1) {
        bmi.bmiHeader.biBitCount = 24;
    } else {
        bmi.bmiHeader.biBitCount = (WORD)(nDepth == 2 ? 4 : nDepth);
        bmi.bmiHeader.biClrUsed = (DWORD)palette.size();
        for (size_t k = 0; k < palette.size(); k++) {
            bmi.bmiColors[k].rgbRed = palette[k].r;
            bmi.bmiColors[k].rgbGreen = palette[k].g;
            bmi.bmiColors[k].rgbBlue = palette[k].b;
        }
    }
    const size_t stride = raster.stride();
    const size_t dibStride = ((size_t)cx * bmi.bmiHeader.biBitCount + 31) / 32 * 4;
    std::vector<BYTE> rows(stride * BANDROWS * (size_t)nSamples), dib(dibStride * BANDROWS);
    for (int top = 0; top < cy; top += BANDROWS) {
        int n = std::min(BANDROWS, cy - top);
        raster.band(top * nSamples, n * nSamples, rows.data());
        if (nSamples > 1)
            MeanRows(rows.data(), stride, nDepth, palette, nSamples, cx, n, dib.data(), dibStride);
        else
            for (int r = 0; r < n; r++)
                BitmapRow(&rows[stride * (size_t)r], &dib[dibStride * (size_t)(n - 1 - r)], nDepth,
                          cx);
        SetDIBitsToDevice(hdc, (int16_t)x0, (int16_t)y0, (int16_t)cx, (int16_t)cy, 0, 0,
                          (UINT)(cy - top - n), (UINT)n, dib.data(), (BITMAPINFO *)&bmi,
                          DIB_RGB_COLORS);
    }
}
