// DrawGraph: rules the current graph paper into a drawing surface.
#pragma once

#include "win16/windows.h"

void DrawGraph(HDC hdc, int16_t cxClient, int16_t cyClient);

namespace paper {
struct Sheet;
}
// A sheet of one of the engine's kinds, whole, scaled to fit an area of
// cxClient x cyClient device units and centred on a desk; its lines ruled
// at the device's pixels. No sheet: the desk alone.
void DrawPaper(HDC hdc, int16_t cxClient, int16_t cyClient, const paper::Sheet *sheet);

// A family with more minor strokes than this is drawn with only the strokes
// that land somewhere new (see draw.cpp).
extern long DenseStrokes;
