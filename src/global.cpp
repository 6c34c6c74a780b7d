// The globals: the graph settings record and the shared handles.
#include "global.h"

// These start at zero until SetBuiltinDefaults or the settings file gives them values through
// Settings.
int16_t Polar, LinLog, Xlog, Xlin, Ylog, Ylin, Rlog, Rlin, Mlog, Mlin, Save;
WORD X_Cycles, X_CycleDivisions, X_Major, X_Minor;
WORD Y_Cycles, Y_CycleDivisions, Y_Major, Y_Minor;
WORD R_Cycles, R_CycleDivisions, R_Major, R_Minor;
WORD M_Cycles, M_CycleDivisions, M_Major, M_Minor;

// Each row fills either Flag or Count. A count's default is cast to WORD. The built-in paper is
// lin-log, with linear X and Y, 10 X majors and 8 Y majors.
const SETTING Settings[NSETTINGS] = {
    {"OPTIONS", "SAVE", &Save, 0, 1},
    {"TYPE", "LINLOG", &LinLog, 0, 1},
    {"TYPE", "POLAR", &Polar, 0, 0},
    {"LINLOG", "XLIN", &Xlin, 0, 1},
    {"LINLOG", "XLOG", &Xlog, 0, 0},
    {"LINLOG", "YLIN", &Ylin, 0, 1},
    {"LINLOG", "YLOG", &Ylog, 0, 0},
    {"LINLOG", "XMAJOR", 0, &X_Major, 10},
    {"LINLOG", "XMINOR", 0, &X_Minor, 10},
    {"LINLOG", "YMAJOR", 0, &Y_Major, 8},
    {"LINLOG", "YMINOR", 0, &Y_Minor, 10},
    {"LINLOG", "XCYCLE", 0, &X_Cycles, 5},
    {"LINLOG", "XCYCLEDIVS", 0, &X_CycleDivisions, 10},
    {"LINLOG", "YCYCLE", 0, &Y_Cycles, 4},
    {"LINLOG", "YCYCLEDIVS", 0, &Y_CycleDivisions, 10},
    {"POLAR", "RLOG", &Rlog, 0, 0},
    {"POLAR", "RLIN", &Rlin, 0, 1},
    {"POLAR", "RCYCLES", 0, &R_Cycles, 4},
    {"POLAR", "RCYCLEDIVS", 0, &R_CycleDivisions, 10},
    {"POLAR", "MLOG", &Mlog, 0, 0},
    {"POLAR", "MLIN", &Mlin, 0, 1},
    {"POLAR", "RMAJOR", 0, &R_Major, 36},
    {"POLAR", "RMINOR", 0, &R_Minor, 5},
    {"POLAR", "MCYCLES", 0, &M_Cycles, 4},
    {"POLAR", "MCYCLEDIVS", 0, &M_CycleDivisions, 5},
    {"POLAR", "MMAJOR", 0, &M_Major, 10},
    {"POLAR", "MMINOR", 0, &M_Minor, 5},
};

// A row with a Flag sets that flag. Any other row sets its Count, so the table's rows must have
// one or the other.
void SetBuiltinDefaults(void) {
    for (const SETTING &s : Settings) {
        if (s.Flag)
            *s.Flag = s.Default;
        else
            *s.Count = (WORD)s.Default;
    }
}

// -1 starts the window on its own paper, not one of the engine's kinds.
int16_t nKind = -1;
BOOL bPaperKept;

HINSTANCE hInstance;
HWND hwnd;
WNDCLASS wndclass;
LPCSTR szAppName = "Rulivane";
LPCSTR szAppTitle = "Rulivane - Generates Blank Graph Paper";
char szMsgBuffer[80];
char szIniFile[1024];
PRINTDLG pd;
HWND hDlgPrint;
BOOL bUserAbort;
