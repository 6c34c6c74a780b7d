// File > Calibrate Printer...: the printer chosen in pd, the correction the
// calibration store keeps for it, Print Sheet... to print the calibration
// sheet on it as it is (uncorrected), the two bars as measured on the
// sheet, OK to keep them for the printer, Reset to remove what is kept.
// The renderer reads the same store, so its prints on that queue come out
// true as well.
#include "subs.h"

#include "res/resource.h"

#include "dlgtemplate.h"
#include "global.h"
#include "dialog.h"
#include "printkind.h"

#include "tools/rulivane-render/calibration_store.h"

#include <string.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

// Layout, in dialog units.
#define CMARGIN 8
#define CWIDTH 236
#define CLABELCX 40
#define CFIELDCX 60
#define CBUTTONCX 40
#define CBUTTONCY 20

// The printer the dialog is for: its queue's name.
static char szCalQueue[256];

// The template: the printer and its correction, Print Sheet..., what to
// measure, the two fields, then OK, Reset, Cancel and Help.
static HGLOBAL CalibrateTemplate(void) {
    std::vector<BYTE> t;
    const int x = CMARGIN, cx = CWIDTH - 2 * CMARGIN;
    const int fieldsy = 106, buttonsy = 144;

    PutDialog(t, CWIDTH, buttonsy + CBUTTONCY + CMARGIN, "Calibrate Printer");
    PutItem(t, x, 8, cx, 8, IDC_CALPRINTER, SS_LEFT, CLASS_STATIC, 0, "");
    PutItem(t, x, 20, cx, 26, IDC_CALSTORED, SS_LEFT, CLASS_STATIC, 0, "");
    PutItem(t, x, 50, 64, 16, IDC_CALPRINT, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 0, "BorBtn",
            "&Print Sheet...");
    PutItem(t, x, 72, cx, 26, -1, SS_LEFT, CLASS_STATIC, 0,
            "Measure each bar of the printed sheet from its first tick to its last: the 100 mm "
            "bars in mm (99.5mm), or the 4 in bars in inches (3.98in).");
    PutItem(t, x, fieldsy + 2, CLABELCX, 8, -1, SS_LEFT, CLASS_STATIC, 0, "&Across:");
    PutItem(t, x + CLABELCX, fieldsy, CFIELDCX, 12, IDC_CALACROSS,
            WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP, CLASS_EDIT, 0, "");
    PutItem(t, x, fieldsy + 18, CLABELCX, 8, -1, SS_LEFT, CLASS_STATIC, 0, "&Down:");
    PutItem(t, x + CLABELCX, fieldsy + 16, CFIELDCX, 12, IDC_CALDOWN,
            WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP, CLASS_EDIT, 0, "");
    const int gap = (CWIDTH - 2 * CMARGIN - 4 * CBUTTONCX) / 3;
    PutItem(t, x, buttonsy, CBUTTONCX, CBUTTONCY, IDOK, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 0,
            "BorBtn", "Button");
    PutItem(t, x + CBUTTONCX + gap, buttonsy, CBUTTONCX, CBUTTONCY, IDC_CALRESET,
            BS_PUSHBUTTON | WS_TABSTOP, 0, "BorBtn", "&Reset");
    PutItem(t, x + 2 * (CBUTTONCX + gap), buttonsy, CBUTTONCX, CBUTTONCY, IDCANCEL,
            BS_PUSHBUTTON | WS_TABSTOP, 0, "BorBtn", "Button");
    PutItem(t, x + 3 * (CBUTTONCX + gap), buttonsy, CBUTTONCX, CBUTTONCY, IDC_HELPBUTTON,
            BS_PUSHBUTTON | WS_TABSTOP, 0, "BorBtn", "Button");
    return TemplateBlock(t);
}

// The printer pd names, and what the store keeps for it.
static void ShowCalibration(HWND hDlg) {
    std::string printer, stored;

    if (!GetPrinterQueue(szCalQueue, sizeof szCalQueue)) szCalQueue[0] = '\0';
    printer = std::string("Printer: ") + (szCalQueue[0] ? szCalQueue : "none");
    if (!calibration::queueName(szCalQueue)) {
        stored = "This printer cannot be calibrated: print the sheet on a printer's queue.";
    } else {
        std::string problem;
        const std::optional<calibration::Correction> found = StoredCorrection(szCalQueue, &problem);
        if (!problem.empty())
            stored = "The stored calibrations cannot be read: " + problem;
        else if (found)
            stored = "Stored: " + calibration::describe({szCalQueue, *found}) + ".";
        else
            stored = "Not calibrated: its prints are not corrected.";
    }
    SetDlgItemText(hDlg, IDC_CALPRINTER, printer.c_str());
    SetDlgItemText(hDlg, IDC_CALSTORED, stored.c_str());
    EnableWindow(GetDlgItem(hDlg, IDC_CALRESET), calibration::queueName(szCalQueue));
}

// What a field's bar measured, as the 100 mm bar's mm; none, with the
// "Data value error!" box and the focus on the field, when it is no such
// length.
static std::optional<double> ReadBar(HWND hDlg, int16_t id, LPCSTR lpszName) {
    char szText[64];

    GetDlgItemText(hDlg, id, szText, sizeof szText);
    std::optional<double> bar = calibration::measuredBar(szText);
    if (!bar) {
        std::string text = std::string(lpszName) +
                           " wants what its bar measures: the 100 mm bar in mm or cm (99.5mm), "
                           "or the 4 in bar in inches (3.98in), within 10 %.";
        MessageBox(hDlg, text.c_str(), "Data value error!", MB_OK | MB_ICONHAND);
        SetFocus(GetDlgItem(hDlg, id));
    }
    return bar;
}

// A change to the store; its failure told in a box. TRUE when it is stored.
static BOOL ChangeStore(HWND hDlg, const std::function<bool(calibration::Corrections &)> &edit) {
    const calibration::Place store = calibration::place();
    std::string problem = store.problem;
    if (problem.empty()) problem = calibration::change(store.path, edit);
    if (problem.empty()) return TRUE;
    MessageBox(hDlg, ("The calibration cannot be stored: " + problem).c_str(), szAppName,
               MB_OK | MB_ICONHAND);
    return FALSE;
}

// The calibration sheet, printed as it is on the printer the Print dialog
// chooses.
static void PrintCalibrationSheet(HWND hDlg) {
    static const paper::Kind kind = paper::calibrationKind();
    const paper::Values values(kind.options);

    EnableWindow(hDlg, FALSE);
    BOOL bPrinted = PrintSheet(&kind, &values, FALSE, "Rulivane calibration sheet");
    EnableWindow(hDlg, TRUE);
    ShowCalibration(hDlg);
    SetFocus(GetDlgItem(hDlg, bPrinted ? IDC_CALACROSS : IDC_CALPRINT));
}

BOOL CALIBRATEDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    (void)lParam;
    switch (message) {
    case WM_INITDIALOG:
        ShowCalibration(hDlg);
        return TRUE;

    case WM_COMMAND:
        switch (wParam) {
        case IDC_CALPRINT:
            PrintCalibrationSheet(hDlg);
            return TRUE;
        case IDOK: {
            char szAcross[64], szDown[64];
            GetDlgItemText(hDlg, IDC_CALACROSS, szAcross, sizeof szAcross);
            GetDlgItemText(hDlg, IDC_CALDOWN, szDown, sizeof szDown);
            // Nothing measured: nothing to keep.
            if (!szAcross[0] && !szDown[0]) {
                EndDialog(hDlg, 0);
                return TRUE;
            }
            if (!calibration::queueName(szCalQueue)) {
                MessageBox(hDlg,
                           "This printer cannot be calibrated: print the sheet on a "
                           "printer's queue.",
                           szAppName, MB_OK | MB_ICONHAND);
                return TRUE;
            }
            std::optional<double> across = ReadBar(hDlg, IDC_CALACROSS, "Across");
            if (!across) return TRUE;
            std::optional<double> down = ReadBar(hDlg, IDC_CALDOWN, "Down");
            if (!down) return TRUE;
            const calibration::Correction correction{*across, *down};
            if (ChangeStore(hDlg, [&](calibration::Corrections &corrections) {
                    corrections.set(szCalQueue, correction);
                    return true;
                }))
                EndDialog(hDlg, 1);
            return TRUE;
        }
        case IDC_CALRESET:
            ChangeStore(hDlg, [&](calibration::Corrections &corrections) {
                return corrections.remove(szCalQueue);
            });
            ShowCalibration(hDlg);
            return TRUE;
        case IDCANCEL:
            EndDialog(hDlg, 0);
            return TRUE;
        case IDC_HELPBUTTON:
            WinHelp(hwnd, "rulivane.hlp", HELP_CONTEXT, IDM_CALIBRATE);
            return TRUE;
        }
        break;
    }
    return FALSE;
}

void CalibratePrinter(void) {
    FARPROC lpfnDlgProc;
    HGLOBAL hTemplate;
    DWORD dwFlags;

    // The default printer, named, when none was chosen yet.
    if (!GetPrinterQueue(szCalQueue, sizeof szCalQueue)) {
        dwFlags = pd.Flags;
        pd.Flags = PD_RETURNDEFAULT;
        PrintDlg(&pd);
        pd.Flags = dwFlags;
    }
    hTemplate = CalibrateTemplate();
    if (!hTemplate) return;
    lpfnDlgProc = MakeProcInstance((FARPROC)CALIBRATEDLGPROC, hInstance);
    DialogBoxIndirect(hInstance, hTemplate, hwnd, (DLGPROC)lpfnDlgProc);
    FreeProcInstance(lpfnDlgProc);
    GlobalFree(hTemplate);
}
