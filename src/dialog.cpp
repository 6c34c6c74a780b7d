// The dialog procedures of the About box and the two parameter dialogs.
#include "dialog.h"

#include "res/resource.h"

#include "global.h"
#include "subs.h"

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
    case IDC_XLOG:
        EnableFields(hDlg, IDC_XMAJOR, IDC_XMINOR, FALSE);
        EnableFields(hDlg, IDC_XCYCLES, IDC_XCYCLEDIVISIONS, TRUE);
        break;
    case IDC_XLIN:
        EnableFields(hDlg, IDC_XCYCLES, IDC_XCYCLEDIVISIONS, FALSE);
        EnableFields(hDlg, IDC_XMAJOR, IDC_XMINOR, TRUE);
        break;
    case IDC_YLOG:
        EnableFields(hDlg, IDC_YMAJOR, IDC_YMINOR, FALSE);
        EnableFields(hDlg, IDC_YCYCLES, IDC_YCYCLEDIVISIONS, TRUE);
        break;
    case IDC_YLIN:
        EnableFields(hDlg, IDC_YCYCLES, IDC_YCYCLEDIVISIONS, FALSE);
        EnableFields(hDlg, IDC_YMAJOR, IDC_YMINOR, TRUE);
        break;
    }
}

// Reads and stores the eight counts of a parameter dialog in the fixed
// order, each one as soon as it passes. Stops at the first that fails,
// leaving what was stored before it.
static BOOL TakeCounts(HWND hDlg, WORD *pUpCycles, WORD *pLoCycles, WORD *pUpCycleDiv,
                       WORD *pLoCycleDiv, WORD *pUpMajor, WORD *pLoMajor, WORD *pUpMinor,
                       WORD *pLoMinor) {
    return TakeField(hDlg, IDC_XCYCLES, 1, pUpCycles) &&
           TakeField(hDlg, IDC_YCYCLES, 1, pLoCycles) &&
           TakeField(hDlg, IDC_XCYCLEDIVISIONS, 2, pUpCycleDiv) &&
           TakeField(hDlg, IDC_YCYCLEDIVISIONS, 2, pLoCycleDiv) &&
           TakeField(hDlg, IDC_XMAJOR, 1, pUpMajor) && TakeField(hDlg, IDC_YMAJOR, 1, pLoMajor) &&
           TakeField(hDlg, IDC_XMINOR, 1, pUpMinor) && TakeField(hDlg, IDC_YMINOR, 1, pLoMinor);
}

// The commands both parameter dialogs handle alike: Cancel, the scale
// buttons, Help, which opens the help topic of idmSelf, the dialog's own
// menu command, with the dialog left open, and the Change-to button,
// which ends the dialog and then posts idmOther, the menu command of the
// other dialog. FALSE for any other id.
static BOOL ParamCommand(HWND hDlg, WPARAM wParam, WPARAM idmSelf, WPARAM idmOther) {
    switch (wParam) {
    case IDC_HELPBUTTON:
        WinHelp(hwnd, "rulivane.hlp", HELP_CONTEXT, GetContextId(idmSelf));
        return TRUE;
    case IDCANCEL:
        EndDialog(hDlg, 0);
        return TRUE;
    case IDC_XLOG:
    case IDC_XLIN:
    case IDC_YLOG:
    case IDC_YLIN:
        ScaleClicked(hDlg, wParam);
        return TRUE;
    case IDC_CHANGETO:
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
        if (wParam == IDC_HELPBUTTON) { // F1, as the box's text says: the help index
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
        CheckDlgButton(hDlg, IDC_XLOG, Xlog);
        CheckDlgButton(hDlg, IDC_YLOG, Ylog);
        CheckDlgButton(hDlg, IDC_XLIN, Xlin);
        CheckDlgButton(hDlg, IDC_YLIN, Ylin);

        SetDlgItemInt(hDlg, IDC_XCYCLES, X_Cycles, FALSE);
        SetDlgItemInt(hDlg, IDC_YCYCLES, Y_Cycles, FALSE);
        SetDlgItemInt(hDlg, IDC_XCYCLEDIVISIONS, X_CycleDivisions, FALSE);
        SetDlgItemInt(hDlg, IDC_YCYCLEDIVISIONS, Y_CycleDivisions, FALSE);
        SetDlgItemInt(hDlg, IDC_XMAJOR, X_Major, FALSE);
        SetDlgItemInt(hDlg, IDC_YMAJOR, Y_Major, FALSE);
        SetDlgItemInt(hDlg, IDC_XMINOR, X_Minor, FALSE);
        SetDlgItemInt(hDlg, IDC_YMINOR, Y_Minor, FALSE);

        if (Xlog) EnableFields(hDlg, IDC_XMAJOR, IDC_XMINOR, FALSE);
        if (Ylog) EnableFields(hDlg, IDC_YMAJOR, IDC_YMINOR, FALSE);
        if (Xlin) EnableFields(hDlg, IDC_XCYCLES, IDC_XCYCLEDIVISIONS, FALSE);
        if (Ylin) EnableFields(hDlg, IDC_YCYCLES, IDC_YCYCLEDIVISIONS, FALSE);
        return TRUE;

    case WM_COMMAND:
        if (wParam == IDOK) {
            Xlog = (int16_t)IsDlgButtonChecked(hDlg, IDC_XLOG);
            Ylog = (int16_t)IsDlgButtonChecked(hDlg, IDC_YLOG);
            Xlin = (int16_t)IsDlgButtonChecked(hDlg, IDC_XLIN);
            Ylin = (int16_t)IsDlgButtonChecked(hDlg, IDC_YLIN);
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
        CheckDlgButton(hDlg, IDC_XLOG, Rlog);
        CheckDlgButton(hDlg, IDC_XLIN, Rlin);
        CheckDlgButton(hDlg, IDC_YLOG, Mlog);
        CheckDlgButton(hDlg, IDC_YLIN, Mlin);

        SetDlgItemInt(hDlg, IDC_XCYCLES, R_Cycles, FALSE);
        SetDlgItemInt(hDlg, IDC_XCYCLEDIVISIONS, R_CycleDivisions, FALSE);
        SetDlgItemInt(hDlg, IDC_XMAJOR, R_Major, FALSE);
        SetDlgItemInt(hDlg, IDC_XMINOR, R_Minor, FALSE);
        SetDlgItemInt(hDlg, IDC_YCYCLES, M_Cycles, FALSE);
        SetDlgItemInt(hDlg, IDC_YCYCLEDIVISIONS, M_CycleDivisions, FALSE);
        SetDlgItemInt(hDlg, IDC_YMAJOR, M_Major, FALSE);
        SetDlgItemInt(hDlg, IDC_YMINOR, M_Minor, FALSE);

        if (Rlog) EnableFields(hDlg, IDC_XMAJOR, IDC_XMINOR, FALSE);
        if (Rlin) EnableFields(hDlg, IDC_XCYCLES, IDC_XCYCLEDIVISIONS, FALSE);
        if (Mlog) EnableFields(hDlg, IDC_YMAJOR, IDC_YMINOR, FALSE);
        if (Mlin) EnableFields(hDlg, IDC_YCYCLES, IDC_YCYCLEDIVISIONS, FALSE);
        return TRUE;

    case WM_COMMAND:
        if (wParam == IDOK) {
            Rlog = (int16_t)IsDlgButtonChecked(hDlg, IDC_XLOG);
            Rlin = (int16_t)IsDlgButtonChecked(hDlg, IDC_XLIN);
            Mlog = (int16_t)IsDlgButtonChecked(hDlg, IDC_YLOG);
            Mlin = (int16_t)IsDlgButtonChecked(hDlg, IDC_YLIN);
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
