// The program's subroutines: settings file, error box, painting, printing,
// help contexts.
#pragma once

#include "win16/windows.h"

// Fixes szIniFile, the settings file's path, for the whole run: done first
// thing at start-up.
void InitIniFile(void);
void GetDefaults(void);
void SaveDefaults(void);
// Writes OPTIONS/SAVE with the value of Save; done at every exit.
void SaveSaveFlag(void);
void ValueError(HWND hDlg);
void NamePaper(HWND hwnd);
void Paint(HWND hwnd);
void Print(void);
void PrintSetup(void);
DWORD GetContextId(WPARAM wParam);
