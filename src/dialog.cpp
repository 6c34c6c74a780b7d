// The dialog procedures of the About box and the two parameter dialogs.
#include "dialog.h"

#include "global.h"
#include "subs.h"

// Control ids shared by the Lin-Log and Polar parameter dialogs: the upper
// group (long axis, radials) and the lower group (short axis, markers).
#define IDD_UP_LOG 101
#define IDD_UP_LIN 102
#define IDD_UP_CYCLES 103
#define IDD_UP_CYCLEDIV 104
#define IDD_UP_MAJOR 105
#define IDD_UP_MINOR 106
#define IDD_LO_LOG 107
#define IDD_LO_LIN 108
#define IDD_LO_CYCLES 109
#define IDD_LO_CYCLEDIV 110
#define IDD_LO_MAJOR 111
#define IDD_LO_MINOR 112
#define IDD_CHANGE 113
// The Help button of the parameter dialogs; F1 in any of the program's
// modal dialogs comes as its command too.
#define IDD_HELP 998

// The menu commands the Change-to buttons post to the main window, which
// are also the help topics of the two dialogs, and the help index.
#define IDM_LINLOG 105
#define IDM_POLAR 106
#define IDM_HELPINDEX 901

// Enables or disables the two fields id1 and id2.
static void EnableFields(HWND hDlg, int16_t id1, int16_t id2, BOOL bEnable) {
    EnableWindow(GetDlgItem(hDlg, id1), bEnable);
    EnableWindow(GetDlgItem(hDlg, id2), bEnable);
}

// Reads field id as the platform's unsigned number taken as signed; when
// it is at least nMin it is stored into *pValue at once and TRUE returned.
// Otherwise the error box is shown, the focus goes to the field, and FALSE
// is returned with *pValue untouched.
static BOOL TakeField(HWND hDlg, int16_t id, int16_t nMin, WORD *pValue) {
    int16_t temp = (int16_t)GetDlgItemInt(hDlg, id, 0, FALSE);

    if (temp < nMin) {
        ValueError(hDlg);
        SetFocus(GetDlgItem(hDlg, id));
        return FALSE;
    }
    *pValue = (WORD)temp;
    return TRUE;
}

// The radio buttons of both parameter dialogs: the scale chosen enables the
// two fields it uses and disables the other two of its group.
static void ScaleClicked(HWND hDlg, WPARAM wParam) {
    switch (wParam) {
    case IDD_UP_LOG:
        EnableFields(hDlg, IDD_UP_MAJOR, IDD_UP_MINOR, FALSE);
        EnableFields(hDlg, IDD_UP_CYCLES, IDD_UP_CYCLEDIV, TRUE);
        break;
    case IDD_UP_LIN:
        EnableFields(hDlg, IDD_UP_CYCLES, IDD_UP_CYCLEDIV, FALSE);
        EnableFields(hDlg, IDD_UP_MAJOR, IDD_UP_MINOR, TRUE);
        break;
    case IDD_LO_LOG:
        EnableFields(hDlg, IDD_LO_MAJOR, IDD_LO_MINOR, FALSE);
        EnableFields(hDlg, IDD_LO_CYCLES, IDD_LO_CYCLEDIV, TRUE);
        break;
    case IDD_LO_LIN:
        EnableFields(hDlg, IDD_LO_CYCLES, IDD_LO_CYCLEDIV, FALSE);
        EnableFields(hDlg, IDD_LO_MAJOR, IDD_LO_MINOR, TRUE);
        break;
    }
}

// Reads and stores the eight counts of a parameter dialog in the fixed
// order, each one as soon as it passes. Stops at the first that fails,
// leaving what was stored before it.
static BOOL TakeCounts(HWND hDlg, WORD *pUpCycles, WORD *pLoCycles, WORD *pUpCycleDiv,
                       WORD *pLoCycleDiv, WORD *pUpMajor, WORD *pLoMajor, WORD *pUpMinor,
                       WORD *pLoMinor) {
    return TakeField(hDlg, IDD_UP_CYCLES, 1, pUpCycles) &&
           TakeField(hDlg, IDD_LO_CYCLES, 1, pLoCycles) &&
           TakeField(hDlg, IDD_UP_CYCLEDIV, 2, pUpCycleDiv) &&
           TakeField(hDlg, IDD_LO_CYCLEDIV, 2, pLoCycleDiv) &&
           TakeField(hDlg, IDD_UP_MAJOR, 1, pUpMajor) &&
           TakeField(hDlg, IDD_LO_MAJOR, 1, pLoMajor) &&
           TakeField(hDlg, IDD_UP_MINOR, 1, pUpMinor) && TakeField(hDlg, IDD_LO_MINOR, 1, pLoMinor);
}

// The commands both parameter dialogs handle alike: Cancel, the scale
// buttons, Help, which opens the help topic of idmSelf, the dialog's own
// menu command, with the dialog left open, and the Change-to button,
// which ends the dialog and then posts idmOther, the menu command of the
// other dialog. FALSE for any other id.
static BOOL ParamCommand(HWND hDlg, WPARAM wParam, WPARAM idmSelf, WPARAM idmOther) {
    switch (wParam) {
    case IDD_HELP:
        WinHelp(hwnd, "rulivane.hlp", HELP_CONTEXT, GetContextId(idmSelf));
        return TRUE;
    case IDCANCEL:
        EndDialog(hDlg, 0);
        return TRUE;
    case IDD_UP_LOG:
    case IDD_UP_LIN:
    case IDD_LO_LOG:
    case IDD_LO_LIN:
        ScaleClicked(hDlg, wParam);
        return TRUE;
    case IDD_CHANGE:
        EndDialog(hDlg, 0);
        PostMessage(hwnd, WM_COMMAND, idmOther, 0L);
        return TRUE;
    }
    return FALSE;
}

BOOL ABOUTDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    (void)lParam;
    switch (message) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_COMMAND:
        if (wParam == IDOK || wParam == IDCANCEL) {
            EndDialog(hDlg, 1);
            return TRUE;
        }
        if (wParam == IDD_HELP) { // F1, as the box's text says: the help index
            WinHelp(hwnd, "rulivane.hlp", HELP_CONTEXT, IDM_HELPINDEX);
            return TRUE;
        }
        break;
    }
    return FALSE;
}

BOOL LINLOGDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    (void)lParam;
    switch (message) {
    case WM_INITDIALOG:
        CheckDlgButton(hDlg, IDD_UP_LOG, Xlog);
        CheckDlgButton(hDlg, IDD_LO_LOG, Ylog);
        CheckDlgButton(hDlg, IDD_UP_LIN, Xlin);
        CheckDlgButton(hDlg, IDD_LO_LIN, Ylin);

        SetDlgItemInt(hDlg, IDD_UP_CYCLES, X_Cycles, FALSE);
        SetDlgItemInt(hDlg, IDD_LO_CYCLES, Y_Cycles, FALSE);
        SetDlgItemInt(hDlg, IDD_UP_CYCLEDIV, X_CycleDivisions, FALSE);
        SetDlgItemInt(hDlg, IDD_LO_CYCLEDIV, Y_CycleDivisions, FALSE);
        SetDlgItemInt(hDlg, IDD_UP_MAJOR, X_Major, FALSE);
        SetDlgItemInt(hDlg, IDD_LO_MAJOR, Y_Major, FALSE);
        SetDlgItemInt(hDlg, IDD_UP_MINOR, X_Minor, FALSE);
        SetDlgItemInt(hDlg, IDD_LO_MINOR, Y_Minor, FALSE);

        if (Xlog) EnableFields(hDlg, IDD_UP_MAJOR, IDD_UP_MINOR, FALSE);
        if (Ylog) EnableFields(hDlg, IDD_LO_MAJOR, IDD_LO_MINOR, FALSE);
        if (Xlin) EnableFields(hDlg, IDD_UP_CYCLES, IDD_UP_CYCLEDIV, FALSE);
        if (Ylin) EnableFields(hDlg, IDD_LO_CYCLES, IDD_LO_CYCLEDIV, FALSE);
        return TRUE;

    case WM_COMMAND:
        if (wParam == IDOK) {
            Xlog = (int16_t)IsDlgButtonChecked(hDlg, IDD_UP_LOG);
            Ylog = (int16_t)IsDlgButtonChecked(hDlg, IDD_LO_LOG);
            Xlin = (int16_t)IsDlgButtonChecked(hDlg, IDD_UP_LIN);
            Ylin = (int16_t)IsDlgButtonChecked(hDlg, IDD_LO_LIN);
            if (TakeCounts(hDlg, &X_Cycles, &Y_Cycles, &X_CycleDivisions, &Y_CycleDivisions,
                           &X_Major, &Y_Major, &X_Minor, &Y_Minor))
                EndDialog(hDlg, 1);
            return TRUE;
        }
        return ParamCommand(hDlg, wParam, IDM_LINLOG, IDM_POLAR);
    }
    return FALSE;
}

BOOL POLARDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    (void)lParam;
    switch (message) {
    case WM_INITDIALOG:
        CheckDlgButton(hDlg, IDD_UP_LOG, Rlog);
        CheckDlgButton(hDlg, IDD_UP_LIN, Rlin);
        CheckDlgButton(hDlg, IDD_LO_LOG, Mlog);
        CheckDlgButton(hDlg, IDD_LO_LIN, Mlin);

        SetDlgItemInt(hDlg, IDD_UP_CYCLES, R_Cycles, FALSE);
        SetDlgItemInt(hDlg, IDD_UP_CYCLEDIV, R_CycleDivisions, FALSE);
        SetDlgItemInt(hDlg, IDD_UP_MAJOR, R_Major, FALSE);
        SetDlgItemInt(hDlg, IDD_UP_MINOR, R_Minor, FALSE);
        SetDlgItemInt(hDlg, IDD_LO_CYCLES, M_Cycles, FALSE);
        SetDlgItemInt(hDlg, IDD_LO_CYCLEDIV, M_CycleDivisions, FALSE);
        SetDlgItemInt(hDlg, IDD_LO_MAJOR, M_Major, FALSE);
        SetDlgItemInt(hDlg, IDD_LO_MINOR, M_Minor, FALSE);

        if (Rlog) EnableFields(hDlg, IDD_UP_MAJOR, IDD_UP_MINOR, FALSE);
        if (Rlin) EnableFields(hDlg, IDD_UP_CYCLES, IDD_UP_CYCLEDIV, FALSE);
        if (Mlog) EnableFields(hDlg, IDD_LO_MAJOR, IDD_LO_MINOR, FALSE);
        if (Mlin) EnableFields(hDlg, IDD_LO_CYCLES, IDD_LO_CYCLEDIV, FALSE);
        return TRUE;

    case WM_COMMAND:
        if (wParam == IDOK) {
            Rlog = (int16_t)IsDlgButtonChecked(hDlg, IDD_UP_LOG);
            Rlin = (int16_t)IsDlgButtonChecked(hDlg, IDD_UP_LIN);
            Mlog = (int16_t)IsDlgButtonChecked(hDlg, IDD_LO_LOG);
            Mlin = (int16_t)IsDlgButtonChecked(hDlg, IDD_LO_LIN);
            if (TakeCounts(hDlg, &R_Cycles, &M_Cycles, &R_CycleDivisions, &M_CycleDivisions,
                           &R_Major, &M_Major, &R_Minor, &M_Minor))
                EndDialog(hDlg, 1);
            return TRUE;
        }
        return ParamCommand(hDlg, wParam, IDM_POLAR, IDM_LINLOG);
    }
    return FALSE;
}

// The abort procedure of a print job, called by the graphics layer while
// the page is made: delivers the waiting messages (never waiting for one)
// as long as the user has not cancelled, the Printing dialog's through the
// dialog manager. Answers whether the job may go on.
BOOL ABORTPROC(HDC hdcPrn, int16_t nCode) {
    MSG msg;

    (void)hdcPrn;
    (void)nCode;
    while (!bUserAbort && PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        if (!hDlgPrint || !IsDialogMessage(hDlgPrint, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    return !bUserAbort;
}

// The modeless Printing dialog: any command (its Cancel button, Esc,
// Enter) cancels the job, enables the main window and removes the dialog.
BOOL PRINTDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    (void)wParam;
    (void)lParam;
    switch (message) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_COMMAND:
        bUserAbort = TRUE;
        EnableWindow(hwnd, TRUE);
        DestroyWindow(hDlg);
        hDlgPrint = 0;
        return TRUE;
    }
    return FALSE;
}
