// The program's subroutines: settings file, error box, painting, printing,
// help contexts.
#pragma once

#include "win16/windows.h"

void GetDefaults(void);
void SaveDefaults(void);
// Writes OPTIONS/SAVE with the value of Save; done at every exit.
void SaveSaveFlag(void);
void ValueError(HWND hDlg);
void Paint(HWND hwnd);
void Print(void);
void PrintSetup(void);
DWORD GetContextId(WPARAM wParam);
