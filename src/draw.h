// DrawGraph: rules the current graph paper into a drawing surface.
#pragma once

#include "win16/windows.h"

void DrawGraph(HDC hdc, int16_t cxClient, int16_t cyClient);

// A family with more minor strokes than this is drawn with only the strokes
// that land somewhere new (see draw.cpp).
extern long DenseStrokes;
