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

#define SP_ERROR (-1)
#define SP_APPABORT (-2)
#define SP_USERABORT (-3)

HPEN CreatePen(int16_t fnPenStyle, int16_t nWidth, COLORREF crColor);
HGDIOBJ GetStockObject(int16_t fnObject);
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ hgdiobj);
BOOL DeleteObject(HGDIOBJ hObject);
DWORD MoveTo(HDC hdc, int16_t x, int16_t y);
BOOL LineTo(HDC hdc, int16_t x, int16_t y);
BOOL Ellipse(HDC hdc, int16_t left, int16_t top, int16_t right, int16_t bottom);
int16_t GetDeviceCaps(HDC hdc, int16_t nIndex);
int16_t Escape(HDC hdc, int16_t nEscape, int16_t cbInput, LPCSTR lpvInData, void *lpvOutData);
BOOL DeleteDC(HDC hdc);
