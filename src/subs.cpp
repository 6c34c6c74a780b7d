// The program's subroutines: error box, help contexts, painting, printing.
// (The settings-file routines are in subsini.cpp.)
#include "subs.h"

#include "res/resource.h"

#include "dialog.h"
#include "draw.h"
#include "global.h"

// The data-value error box of both parameter dialogs, owned by the dialog.
void ValueError(HWND hDlg) {
    MessageBox(hDlg,
               "Number of Cycles, Major Divisions and Minor/Major must be greater than 0.\n"
               "Divisions/Cycle+1 must be greater then 1.",
               "Data value error!", MB_OK | MB_ICONHAND);
}

// The help context of a menu command: the File, Type and Parameters commands
// use their own id, the Help menu's entries and About 1000 more than theirs.
// 0 when the command has no help topic.
DWORD GetContextId(WPARAM wParam) {
    switch (wParam) {
    case IDM_PRINT:
    case IDM_PRINTSETUP:
    case IDM_SAVEONEXIT:
    case IDM_EXIT:
    case IDM_LINLOG:
    case IDM_POLAR:
    case IDM_PARAMETERS:
        return wParam;
    case IDM_HELPINDEX:
    case IDM_HELPKEYBOARD:
    case IDM_HELPCOMMANDS:
    case IDM_HELPPROCEDURES:
    case IDM_HELPUSING:
    case IDM_ABOUT:
        return 1000 + (DWORD)wParam;
    default:
        return 0;
    }
}

// One axis or family of lines in words: its major divisions when linear,
// its cycles when logarithmic.
static LPCSTR Unit(int16_t Lin, WORD Count) {
    if (Lin) return Count == 1 ? "major division" : "major divisions";
    return Count == 1 ? "cycle" : "cycles";
}

// Whether an axis of Count divisions (Major x Minor when linear, cycles
// when logarithmic) is ruled across Size device units: DrawGraph's step,
// Size / Count in whole units, is not 0. (A count of 0 leaves the family
// out at any size.)
static BOOL Ruled(int16_t Lin, WORD Major, WORD Minor, WORD Cycles, int16_t Size) {
    DWORD Count = Lin ? (DWORD)Major * Minor : Cycles;
    return Count == 0 || (Size > 0 && (DWORD)(WORD)Size / Count != 0);
}

// Names the paper the window shows, for screen readers, as DrawGraph rules
// it at the window's size: "Lin-log paper, 10 by 8 major divisions",
// "Polar paper, 10 major divisions of circles by 36 major divisions of
// radials"; an axis too many for the window to rule is said to be so
// ("Lin-log paper, 8 major divisions down; the window is too narrow to rule
// 200 major divisions across"). Only the lin flags decide the scales, as in
// the drawing.
void NamePaper(HWND hwnd) {
    char szName[160];
    WORD Across, Down;
    RECT r;
    BOOL bAcross, bDown;

    GetClientRect(hwnd, &r);
    if (LinLog) {
        Across = Xlin ? X_Major : X_Cycles;
        Down = Ylin ? Y_Major : Y_Cycles;
        bAcross = Ruled(Xlin, X_Major, X_Minor, X_Cycles, r.right);
        bDown = Ruled(Ylin, Y_Major, Y_Minor, Y_Cycles, r.bottom);
        if (bAcross && bDown && !Xlin == !Ylin)
            wsprintfn(szName, sizeof szName, "Lin-log paper, %u by %u %s", Across, Down,
                      Xlin ? "major divisions" : "cycles");
        else if (bAcross && bDown)
            wsprintfn(szName, sizeof szName, "Lin-log paper, %u %s by %u %s", Across,
                      Unit(Xlin, Across), Down, Unit(Ylin, Down));
        else if (bDown)
            wsprintfn(szName, sizeof szName,
                      "Lin-log paper, %u %s down; the window is too narrow to rule %u %s across",
                      Down, Unit(Ylin, Down), Across, Unit(Xlin, Across));
        else if (bAcross)
            wsprintfn(szName, sizeof szName,
                      "Lin-log paper, %u %s across; the window is too low to rule %u %s down",
                      Across, Unit(Xlin, Across), Down, Unit(Ylin, Down));
        else
            wsprintfn(szName, sizeof szName,
                      "Lin-log paper; the window is too small to rule %u %s across and %u %s "
                      "down",
                      Across, Unit(Xlin, Across), Down, Unit(Ylin, Down));
    } else {
        Across = Mlin ? M_Major : M_Cycles;
        Down = Rlin ? R_Major : R_Cycles;
        // The circles share the radius, half the smaller side, as the
        // linear ones share it out by major divisions.
        bAcross = Ruled(1, Across, 1, 0, (r.right < r.bottom ? r.right : r.bottom) / 2);
        if (bAcross)
            wsprintfn(szName, sizeof szName, "Polar paper, %u %s of circles by %u %s of radials",
                      Across, Unit(Mlin, Across), Down, Unit(Rlin, Down));
        else
            wsprintfn(szName, sizeof szName,
                      "Polar paper, %u %s of radials; the window is too small to rule %u %s of "
                      "circles",
                      Down, Unit(Rlin, Down), Across, Unit(Mlin, Across));
    }
    SetPictureName(hwnd, szName);
}

// Rules the current paper into the main window: the whole paper for the
// whole client area, which the platform clips to the part that needs it.
void Paint(HWND hwnd) {
    RECT r;
    int16_t cxClient, cyClient;
    HDC hdc;
    PAINTSTRUCT ps;

    GetClientRect(hwnd, &r);
    cxClient = r.right;
    cyClient = r.bottom;
    // The name follows what is ruled at this size.
    NamePaper(hwnd);
    hdc = BeginPaint(hwnd, &ps);
    DrawGraph(hdc, cxClient, cyClient);
    EndPaint(hwnd, &ps);
}

// Prints one sheet of the current paper: the common Print dialog on pd,
// then one page ruled to the printable area, with the main window disabled
// and the modeless Printing dialog offering Cancel while the page is made.
void Print(void) {
    int16_t cxPage, cyPage;
    FARPROC lpfnPrintDlgProc, lpfnAbortProc;

    pd.Flags = PD_NOSELECTION | PD_NOPAGENUMS | PD_RETURNDC | PD_ENABLEPRINTTEMPLATE |
               PD_ENABLESETUPTEMPLATE | PD_USEDEVMODECOPIES | PD_HIDEPRINTTOFILE;
    if (!PrintDlg(&pd)) return;

    cxPage = GetDeviceCaps(pd.hDC, HORZRES);
    cyPage = GetDeviceCaps(pd.hDC, VERTRES);

    EnableWindow(hwnd, FALSE);
    bUserAbort = FALSE;
    lpfnPrintDlgProc = MakeProcInstance((FARPROC)PRINTDLGPROC, hInstance);
    hDlgPrint = CreateDialog(hInstance, "Printing", hwnd, (DLGPROC)lpfnPrintDlgProc);
    lpfnAbortProc = MakeProcInstance((FARPROC)ABORTPROC, hInstance);

    Escape(pd.hDC, SETABORTPROC, 0, (LPCSTR)lpfnAbortProc, NULL);
    Escape(pd.hDC, STARTDOC, 8, "Rulivane", NULL);
    DrawGraph(pd.hDC, cxPage, cyPage);
    Escape(pd.hDC, NEWFRAME, 0, NULL, NULL);
    Escape(pd.hDC, ENDDOC, 0, NULL, NULL);

    // After a cancel PRINTDLGPROC has already done both.
    if (!bUserAbort) {
        EnableWindow(hwnd, TRUE);
        DestroyWindow(hDlgPrint);
    }
    FreeProcInstance(lpfnPrintDlgProc);
    FreeProcInstance(lpfnAbortProc);
    DeleteDC(pd.hDC);
}

// Lets the user choose the printer and its settings for the next Print.
void PrintSetup(void) {
    pd.lStructSize = 52;
    pd.hwndOwner = hwnd;
    pd.Flags = PD_NOSELECTION | PD_NOPAGENUMS | PD_PRINTSETUP | PD_ENABLESETUPTEMPLATE;
    PrintDlg(&pd);
}
