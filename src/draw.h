// DrawGraph: rules the current graph paper into a drawing surface.
#pragma once

#include "win16/windows.h"

void DrawGraph(HDC hdc, int16_t cxClient, int16_t cyClient);

namespace paper {
struct Sheet;
}
// A sheet of one of the engine's kinds, whole, scaled to fit an area of
// cxClient x cyClient device units and centred on a desk; its lines ruled
// at the device's pixels, or each pixel the mean of nSamples x nSamples
// (a preview much smaller than the sheet). No sheet: the desk alone.
void DrawPaper(HDC hdc, int16_t cxClient, int16_t cyClient, const paper::Sheet *sheet,
               int nSamples);
// The samples of a dialog's preview: a sheet shown many times smaller than
// its size keeps its fine lines light.
#define PREVIEWSAMPLES 3

// A family with more minor strokes than this is drawn with only the strokes
// that land somewhere new (see draw.cpp).
extern long DenseStrokes;
