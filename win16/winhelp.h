// The help engine's part of the platform interface (win16/winhelp):
// WinHelp.
#pragma once

#define WIN16_GATE winhelp
#include "win16/module_gate.h"

#include "win16/windef.h"

#define HELP_CONTEXT 0x0001
#define HELP_QUIT 0x0002
#define HELP_INDEX 0x0003
#define HELP_CONTENTS 0x0003
#define HELP_HELPONHELP 0x0004

BOOL WinHelp(HWND hWndMain, LPCSTR lpszHelp, UINT uCommand, DWORD dwData);
