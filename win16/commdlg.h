// The common dialogs' part of the platform interface (win16/commdlg):
// PrintDlg, the Print and Print Setup dialogs; ChooseColor, the Color
// dialog; GetSaveFileName, the Save As dialog; CommDlgExtendedError.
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

// What pd.hDevNames holds once a printer is chosen (GlobalLock it): three
// NUL-ended texts at these offsets from the record's start, the driver
// ("CUPS"), the device (the printer's name) and the port ("FILE:" for a
// printer that writes a file the user names, else empty); wDefault has
// DN_DEFAULTPRN when the printer is the default one.
struct DEVNAMES {
    WORD wDriverOffset;
    WORD wDeviceOffset;
    WORD wOutputOffset;
    WORD wDefault;
};
#define DN_DEFAULTPRN 0x0001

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

// The Save As dialog. lpstrFilter: pairs of a description and its
// patterns ("*.pdf;*.PDF"), each NUL-ended, the list ended by a second
// NUL; nFilterIndex the pair shown first and, when it returns TRUE, the one
// chosen (from 1). lpstrFile: the name it starts with and then the full
// path chosen, in nMaxFile bytes with its NUL; lpstrFileTitle the name
// alone when given. lpstrDefExt (without the dot) is added to a name typed
// without an extension: the chosen filter's when its first pattern is
// "*.ext", else this one. FALSE on Cancel, when CommDlgExtendedError gives
// 0, and on a fault, when it gives the fault's code. Hooks and templates
// are not supported: the flags that ask for them are refused.
#define OFN_READONLY 0x00000001L
#define OFN_OVERWRITEPROMPT 0x00000002L
#define OFN_HIDEREADONLY 0x00000004L
#define OFN_NOCHANGEDIR 0x00000008L
#define OFN_SHOWHELP 0x00000010L
#define OFN_ENABLEHOOK 0x00000020L
#define OFN_ENABLETEMPLATE 0x00000040L
#define OFN_ENABLETEMPLATEHANDLE 0x00000080L
#define OFN_NOVALIDATE 0x00000100L
#define OFN_ALLOWMULTISELECT 0x00000200L
#define OFN_EXTENSIONDIFFERENT 0x00000400L
#define OFN_PATHMUSTEXIST 0x00000800L
#define OFN_FILEMUSTEXIST 0x00001000L
#define OFN_CREATEPROMPT 0x00002000L
#define OFN_SHAREAWARE 0x00004000L
#define OFN_NOREADONLYRETURN 0x00008000L
#define OFN_NOTESTFILECREATE 0x00010000L

struct OPENFILENAME {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCSTR lpstrFilter;
    LPSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex;
    LPSTR lpstrFile;
    DWORD nMaxFile;
    LPSTR lpstrFileTitle;
    DWORD nMaxFileTitle;
    LPCSTR lpstrInitialDir;
    LPCSTR lpstrTitle;
    DWORD Flags;
    WORD nFileOffset;    // where the name starts in lpstrFile
    WORD nFileExtension; // where its extension starts (after the dot), else its end
    LPCSTR lpstrDefExt;
    LPARAM lCustData;
    FARPROC lpfnHook;
    LPCSTR lpTemplateName;
};

BOOL GetSaveFileName(OPENFILENAME *lpofn);

// The fault of the last common dialog that returned FALSE; 0 for none
// (Cancel).
#define CDERR_STRUCTSIZE 0x0001
#define CDERR_NOTEMPLATE 0x0003
#define CDERR_NOHOOK 0x000B
#define FNERR_INVALIDFILENAME 0x3002
#define FNERR_BUFFERTOOSMALL 0x3003

DWORD CommDlgExtendedError(void);
