// The globals: the graph settings record and the shared handles.
#pragma once

#include "win16/windows.h"

// Graph settings record. Flags: 0 off, non-zero on. Counts: unsigned.
extern int16_t Polar, LinLog, Xlog, Xlin, Ylog, Ylin, Rlog, Rlin, Mlog, Mlin, Save;
extern WORD X_Cycles, X_CycleDivisions, X_Major, X_Minor;
extern WORD Y_Cycles, Y_CycleDivisions, Y_Major, Y_Minor;
extern WORD R_Cycles, R_CycleDivisions, R_Major, R_Minor;
extern WORD M_Cycles, M_CycleDivisions, M_Major, M_Minor;

// One row per key of the settings file, in the order GetDefaults reads them:
// where the value lives and its built-in default. SaveDefaults writes the
// same rows without the first (OPTIONS/SAVE).
struct SETTING {
    LPCSTR Section;
    LPCSTR Key;
    int16_t *Flag; // the variable when it is a flag...
    WORD *Count;   // ...or when it is a count
    int16_t Default;
};
#define NSETTINGS 27
extern const SETTING Settings[NSETTINGS];

// Sets every variable of the record to its built-in default.
void SetBuiltinDefaults(void);

// The paper the window shows: -1 for its own (lin-log or polar, as LinLog
// says), else one of the engine's kinds (kinds.h), whose values are kept
// there. bPaperKept: the settings file's [PAPER] is written at exit, as it
// is once it names a kind or a paper has been chosen in a dialog.
extern int16_t nKind;
extern BOOL bPaperKept;

// The program's machinery.
extern HINSTANCE hInstance;
extern HWND hwnd;
extern WNDCLASS wndclass;
extern LPCSTR szAppName;
extern LPCSTR szAppTitle;
extern char szMsgBuffer[80];
extern char szIniFile[1024];
extern PRINTDLG pd;
extern HWND hDlgPrint;
extern BOOL bUserAbort;
