// The dialog procedures: the About box, the two parameter dialogs and the
// printing callbacks. Each is exported for the platform to call through an
// instance made with MakeProcInstance.
#pragma once

#include "win16/windows.h"

BOOL ABOUTDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
BOOL LINLOGDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
BOOL POLARDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);

// The dialog of one of the engine's kinds (kinddlg.cpp): its template,
// built from the kind's fields in a global memory block for
// DialogBoxIndirect (the caller frees it), the kind it is for, its
// procedure, and the procedure of its preview's class.
HGLOBAL KindTemplate(int16_t i);
extern int16_t nDialogKind;
BOOL KINDDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
extern LPCSTR szPreviewClass;
LRESULT PREVIEWPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// File > Calibrate Printer...'s dialog (calibrate.cpp).
BOOL CALIBRATEDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);

// Printing: the abort procedure the graphics layer calls during a job, and
// the procedure of the modeless Printing dialog.
BOOL ABORTPROC(HDC hdcPrn, int16_t nCode);
BOOL PRINTDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
