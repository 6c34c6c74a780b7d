// The main module: the program's entry, its window class and main window,
// and the window procedure with the menu commands and context help.
#include "win16/windows.h"

#include "res/resource.h"

#include "dialog.h"
#include "global.h"
#include "kinds.h"
#include "subs.h"

#include <cstring>

BOOL InitApplication(HINSTANCE hInstance);
BOOL InitInstance(HINSTANCE hInstance);
LRESULT WNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

int16_t WINMAIN(HINSTANCE hInst, HINSTANCE hPrevInstance, LPSTR lpszCmdLine, int16_t nCmdShow) {
    MSG msg;

    (void)lpszCmdLine; // neither the command line nor the show command is read
    (void)nCmdShow;
    InitIniFile();
    hInstance = hInst;
    LoadLibrary("bwcc.dll");
    if (hPrevInstance) {
        wsprintfn(szMsgBuffer, sizeof szMsgBuffer, "%s already runnning!", szAppName);
        MessageBox(hwnd, szMsgBuffer, "Duplicate Task", MB_ICONHAND | MB_OK);
        return 0;
    }
    InitApplication(hInstance);
    if (!InitInstance(hInstance)) return 0;
    ShowWindow(hwnd, SW_SHOWMAXIMIZED);
    UpdateWindow(hwnd);
    while (GetMessage(&msg, 0, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return (int16_t)msg.wParam;
}

BOOL InitApplication(HINSTANCE hInstance) {
    wndclass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    wndclass.lpfnWndProc = WNDPROC;
    wndclass.cbClsExtra = 0;
    wndclass.cbWndExtra = 0;
    wndclass.hInstance = hInstance;
    wndclass.hIcon = LoadIcon(hInstance, "ICON_1");
    wndclass.hCursor = LoadCursor(0, IDC_ARROW);
    wndclass.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
    wndclass.lpszMenuName = "MENU_1";
    wndclass.lpszClassName = szAppName;
    if (!RegisterClass(&wndclass)) return FALSE;
    // The preview of a kind's dialog: a control of the program's own.
    WNDCLASS wc;
    memset(&wc, 0, sizeof wc);
    wc.lpfnWndProc = PREVIEWPROC;
    wc.hInstance = hInstance;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.lpszClassName = szPreviewClass;
    return RegisterClass(&wc);
}

// The Type menu's items after Lin-Log... and Polar...: a separator, then
// each kind of the engine by its name, each with a mnemonic of its own.
static void AddKindsToMenu(HWND hwnd) {
    HMENU hType = GetSubMenu(GetMenu(hwnd), 1);
    BYTE taken[36];
    char szItem[80];

    if (!hType || !KindCount()) return;
    memset(taken, 0, sizeof taken);
    for (int16_t pos = 0; pos < GetMenuItemCount(hType); pos++) {
        GetMenuString(hType, pos, szItem, sizeof szItem, MF_BYPOSITION);
        TakeMnemonic(szItem, taken);
    }
    AppendMenu(hType, MF_SEPARATOR, 0, NULL);
    std::vector<std::string> titles;
    for (int16_t i = 0; i < KindCount() && IDM_KIND + i <= IDM_KINDLAST; i++)
        titles.push_back(KindOf(i).title);
    titles = WithMnemonics(titles, taken);
    for (size_t i = 0; i < titles.size(); i++)
        AppendMenu(hType, MF_STRING, IDM_KIND + (UINT)i, (titles[i] + "...").c_str());
}

// The File menu's items after Print Setup...: the engine's calibration of
// a printer, and its files of the paper shown.
static void AddFileItems(HWND hwnd) {
    HMENU hFile = GetSubMenu(GetMenu(hwnd), 0);

    if (!hFile) return;
    InsertMenu(hFile, 2, MF_BYPOSITION | MF_STRING, IDM_CALIBRATE, "&Calibrate Printer...");
    InsertMenu(hFile, 3, MF_BYPOSITION | MF_STRING, IDM_EXPORT, "&Export...");
}

// The check marks of the engine's kinds: the one shown, if any.
static void CheckKinds(HWND hwnd) {
    for (int16_t i = 0; i < KindCount(); i++)
        CheckMenuItem(GetMenu(hwnd), IDM_KIND + i, nKind == i ? MF_CHECKED : MF_UNCHECKED);
}

BOOL InitInstance(HINSTANCE hInstance) {
    hwnd = CreateWindow(szAppName, szAppTitle, WS_OVERLAPPEDWINDOW, 0, 0,
                        GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), 0, 0,
                        hInstance, 0);
    return hwnd ? TRUE : FALSE;
}

// Runs one of the parameter dialogs; on OK its kind of paper becomes the
// current one and the window is ruled anew.
static void ParameterDialog(HWND hwnd, LPCSTR lpTemplate, DLGPROC lpProc, int16_t NewLinLog) {
    FARPROC lpfnDlgProc;
    int16_t DialogResult;

    lpfnDlgProc = MakeProcInstance((FARPROC)lpProc, hInstance);
    DialogResult = DialogBox(hInstance, lpTemplate, hwnd, (DLGPROC)lpfnDlgProc);
    FreeProcInstance(lpfnDlgProc);
    if (DialogResult > 0) {
        LinLog = NewLinLog;
        Polar = !NewLinLog;
        nKind = -1;
        bPaperKept = TRUE;
        CheckMenuItem(GetMenu(hwnd), IDM_LINLOG, LinLog ? MF_CHECKED : MF_UNCHECKED);
        CheckMenuItem(GetMenu(hwnd), IDM_POLAR, LinLog ? MF_UNCHECKED : MF_CHECKED);
        CheckKinds(hwnd);
        InvalidateRect(hwnd, 0, 1);
    }
    // The dialog stores each count that passes, whatever its result.
    NamePaper(hwnd);
}

// Runs the dialog of the engine's kind i, built for it; on OK (its values
// stored by the dialog) that kind becomes the paper shown.
static void KindDialog(HWND hwnd, int16_t i) {
    FARPROC lpfnDlgProc;
    HGLOBAL hTemplate;
    int16_t DialogResult;

    hTemplate = KindTemplate(i);
    if (!hTemplate) return;
    nDialogKind = i;
    lpfnDlgProc = MakeProcInstance((FARPROC)KINDDLGPROC, hInstance);
    DialogResult = DialogBoxIndirect(hInstance, hTemplate, hwnd, (DLGPROC)lpfnDlgProc);
    FreeProcInstance(lpfnDlgProc);
    GlobalFree(hTemplate);
    if (DialogResult > 0) {
        nKind = i;
        bPaperKept = TRUE;
        CheckMenuItem(GetMenu(hwnd), IDM_LINLOG, MF_UNCHECKED);
        CheckMenuItem(GetMenu(hwnd), IDM_POLAR, MF_UNCHECKED);
        CheckKinds(hwnd);
        InvalidateRect(hwnd, 0, 1);
        NamePaper(hwnd);
    }
}

LRESULT WNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    static int16_t bHelp = 0;
    DWORD dwHelpContextId;
    FARPROC lpfnDlgProc;

    switch (message) {
    case WM_CREATE:
        GetDefaults();
        GetPaperDefaults();
        AddFileItems(hwnd);
        AddKindsToMenu(hwnd);
        if (nKind >= 0) {
            CheckMenuItem(GetMenu(hwnd), IDM_LINLOG, MF_UNCHECKED);
            CheckMenuItem(GetMenu(hwnd), IDM_POLAR, MF_UNCHECKED);
            CheckKinds(hwnd);
        } else if (LinLog) {
            CheckMenuItem(GetMenu(hwnd), IDM_LINLOG, MF_CHECKED);
            CheckMenuItem(GetMenu(hwnd), IDM_POLAR, MF_UNCHECKED);
        } else {
            CheckMenuItem(GetMenu(hwnd), IDM_LINLOG, MF_UNCHECKED);
            CheckMenuItem(GetMenu(hwnd), IDM_POLAR, MF_CHECKED);
        }
        if (Save) CheckMenuItem(GetMenu(hwnd), IDM_SAVEONEXIT, MF_CHECKED);
        NamePaper(hwnd);
        std::memset(&pd, 0, sizeof pd);
        pd.hwndOwner = hwnd;
        pd.lStructSize = 52; // the platform's size of the record
        pd.lpPrintTemplateName = "ZUM_PRINT";
        pd.lpSetupTemplateName = "ZUM_SETUP";
        pd.hInstance = hInstance;
        return 0;

    case WM_DESTROY:
        if (Save) {
            SaveDefaults();
            SavePaperDefaults();
        }
        SaveSaveFlag();
        WinHelp(hwnd, "RULIVANE.HLP", HELP_QUIT, 0);
        PostQuitMessage(0);
        return 0;

    case WM_PAINT:
        Paint(hwnd);
        return 0;

    case WM_ERASEBKGND:
        // A kind of the engine's covers the whole client area, sheet and
        // desk: nothing to erase first.
        if (nKind >= 0) return 1;
        return DefWindowProc(hwnd, message, wParam, lParam);

    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;

    case WM_KEYDOWN:
        if (wParam == VK_F1) PostMessage(hwnd, WM_COMMAND, IDM_HELPINDEX, 0);
        return DefWindowProc(hwnd, message, wParam, lParam);

    case WM_ENTERIDLE:
        // F1 held on a highlighted menu item: the item's command becomes a
        // help request, chosen by the Enter posted to the menu.
        if (wParam == MSGF_MENU && (GetKeyState(VK_F1) & 0x8000)) {
            bHelp = 1;
            PostMessage(hwnd, WM_KEYDOWN, VK_RETURN, 0);
        }
        return DefWindowProc(hwnd, message, wParam, lParam);

    case WM_COMMAND:
        if (bHelp) {
            dwHelpContextId = GetContextId(wParam);
            if (!dwHelpContextId) {
                MessageBox(hwnd, "Help NNot available for this Menu help Item", "Rulivane Help",
                           MB_OK);
            } else {
                bHelp = 0;
                WinHelp(hwnd, "RULIVANE.HLP", HELP_CONTEXT, dwHelpContextId);
            }
            return DefWindowProc(hwnd, message, wParam, lParam);
        }
        switch (wParam) {
        case IDM_PRINT:
            Print();
            return 0;
        case IDM_PRINTSETUP:
            PrintSetup();
            return 0;
        case IDM_CALIBRATE:
            CalibratePrinter();
            return 0;
        case IDM_EXPORT:
            ExportPaper();
            return 0;
        case IDM_SAVEONEXIT:
            Save ^= 1;
            CheckMenuItem(GetMenu(hwnd), IDM_SAVEONEXIT, Save ? MF_CHECKED : MF_UNCHECKED);
            return 0;
        case IDM_EXIT:
            SendMessage(hwnd, WM_CLOSE, 0, 0);
            return 0;
        case IDM_LINLOG:
            ParameterDialog(hwnd, "LIN_LOG_OPTIONS", LINLOGDLGPROC, 1);
            return 0;
        case IDM_POLAR:
            ParameterDialog(hwnd, "POLAR_OPTIONS", POLARDLGPROC, 0);
            return 0;
        case IDM_PARAMETERS:
            if (nKind >= 0)
                PostMessage(hwnd, WM_COMMAND, IDM_KIND + nKind, 0);
            else
                PostMessage(hwnd, WM_COMMAND, LinLog ? IDM_LINLOG : IDM_POLAR, 0);
            return 0;
        case IDM_HELPINDEX:
        case IDM_HELPKEYBOARD:
        case IDM_HELPCOMMANDS:
        case IDM_HELPPROCEDURES:
        case IDM_HELPUSING:
            WinHelp(hwnd, "rulivane.hlp", HELP_CONTEXT, wParam);
            return 0;
        case IDM_ABOUT:
            lpfnDlgProc = MakeProcInstance((FARPROC)ABOUTDLGPROC, hInstance);
            DialogBox(hInstance, "ABOUT_RULIVANE", hwnd, (DLGPROC)lpfnDlgProc);
            FreeProcInstance(lpfnDlgProc);
            return 0;
        default:
            if (wParam >= IDM_KIND && wParam < IDM_KIND + KindCount())
                KindDialog(hwnd, (int16_t)(wParam - IDM_KIND));
            return 0;
        }

    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}
