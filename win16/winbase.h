// The kernel's part of the platform interface (win16/kernel): libraries
// loaded by name, procedure instances, and the program's entry.
#pragma once

#define WIN16_GATE kernel
#include "win16/module_gate.h"

#include "win16/windef.h"

HINSTANCE LoadLibrary(LPCSTR lpLibFileName);
FARPROC MakeProcInstance(FARPROC lpProc, HINSTANCE hInstance);
void FreeProcInstance(FARPROC lpProc);

// Global memory: a block of dwBytes, locked to be read or written. Its
// handle is also its selector: MAKELP(hMem, 0) is its far pointer, for a
// message that carries a text (CB_ADDSTRING).
#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_ZEROINIT 0x0040
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
HGLOBAL GlobalAlloc(UINT uFlags, DWORD dwBytes);
void *GlobalLock(HGLOBAL hMem);
BOOL GlobalUnlock(HGLOBAL hMem);
DWORD GlobalSize(HGLOBAL hMem);
// 0 once the block is freed; the handle back when it names none.
HGLOBAL GlobalFree(HGLOBAL hMem);

// The program's entry, called by the layer's process entry.
int16_t WINMAIN(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpszCmdLine, int16_t nCmdShow);
