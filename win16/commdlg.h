// The common dialogs' part of the platform interface (win16/commdlg):
// PrintDlg, the Print and Print Setup dialogs; ChooseColor, the Color
// dialog.
#pragma once

#define WIN16_GATE commdlg
#include "win16/module_gate.h"

#include "win16/windef.h"

#define PD_ALLPAGES 0x00000000L
#define PD_SELECTION 0x00000001L
#define PD_PAGENUMS 0x00000002L
#define PD_NOSELECTION 0x00000004L
#define PD_NOPAGENUMS 0x00000008L
#define PD_COLLATE 0x00000010L
#define PD_PRINTTOFILE 0x00000020L
#define PD_PRINTSETUP 0x00000040L
#define PD_NOWARNING 0x00000080L
#define PD_RETURNDC 0x00000100L
#define PD_RETURNIC 0x00000200L
#define PD_RETURNDEFAULT 0x00000400L
#define PD_SHOWHELP 0x00000800L
#define PD_ENABLEPRINTHOOK 0x00001000L
#define PD_ENABLESETUPHOOK 0x00002000L
#define PD_ENABLEPRINTTEMPLATE 0x00004000L
#define PD_ENABLESETUPTEMPLATE 0x00008000L
#define PD_ENABLEPRINTTEMPLATEHANDLE 0x00010000L
#define PD_ENABLESETUPTEMPLATEHANDLE 0x00020000L
#define PD_USEDEVMODECOPIES 0x00040000L
#define PD_DISABLEPRINTTOFILE 0x00080000L
#define PD_HIDEPRINTTOFILE 0x00100000L

BOOL PrintDlg(PRINTDLG *lppd);

// The Color dialog: rgbResult is where it starts with CC_RGBINIT, and the
// colour chosen when it returns TRUE; lpCustColors, when given, is sixteen
// colours the user may keep between calls.
#define CC_RGBINIT 0x00000001L
#define CC_FULLOPEN 0x00000002L

struct CHOOSECOLOR {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    COLORREF rgbResult;
    COLORREF *lpCustColors;
    DWORD Flags;
    LPARAM lCustData;
    FARPROC lpfnHook;
    LPCSTR lpTemplateName;
};

BOOL ChooseColor(CHOOSECOLOR *lpcc);
