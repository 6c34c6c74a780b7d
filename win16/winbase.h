// The kernel's part of the platform interface (win16/kernel): libraries
// loaded by name, procedure instances, and the program's entry.
#pragma once

#define WIN16_GATE kernel
#include "win16/module_gate.h"

#include "win16/windef.h"

HINSTANCE LoadLibrary(LPCSTR lpLibFileName);
FARPROC MakeProcInstance(FARPROC lpProc, HINSTANCE hInstance);
void FreeProcInstance(FARPROC lpProc);

// The program's entry, called by the layer's process entry.
int16_t WINMAIN(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpszCmdLine, int16_t nCmdShow);
