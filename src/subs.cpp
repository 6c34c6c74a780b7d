// The program's subroutines: error box, help contexts, painting, printing.
// (The settings-file routines are in subsini.cpp.)
#include "subs.h"

#include "printkind.h"

#include "res/resource.h"

#include "dialog.h"
#include "draw.h"
#include "global.h"
#include "kinds.h"

#include <ctype.h>
#include <string.h>

#include <algorithm>
#include <vector>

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
    case IDM_CALIBRATE:
    case IDM_EXPORT:
        return wParam;
    case IDM_HELPINDEX:
    case IDM_HELPKEYBOARD:
    case IDM_HELPCOMMANDS:
    case IDM_HELPPROCEDURES:
    case IDM_HELPUSING:
    case IDM_ABOUT:
        return 1000 + (DWORD)wParam;
    default:
        // A kind of the engine: its own command, as the Type commands.
        if (wParam >= IDM_KIND && wParam < IDM_KIND + KindCount()) return wParam;
        return 0;
    }
}

// The mnemonic of a text, '&' and the character after it, marked in
// taken (36 flags: the letters, then the digits).
static int MnemonicSlot(char c) {
    if (isalpha((unsigned char)c)) return toupper((unsigned char)c) - 'A';
    if (isdigit((unsigned char)c)) return 26 + (c - '0');
    return -1;
}

void TakeMnemonic(LPCSTR lpszText, BYTE *taken) {
    for (LPCSTR p = lpszText; p[0] && p[1]; p++) {
        if (p[0] != '&') continue;
        if (p[1] == '&') {
            p++;
            continue;
        }
        int slot = MnemonicSlot(p[1]);
        if (slot >= 0) taken[slot] = 1;
        return;
    }
}

// The letters a text could take as its mnemonic, those that start a word
// first, each once.
static std::vector<int> MnemonicChoices(const std::string &text, const BYTE *taken) {
    std::vector<int> choices;
    for (int pass = 0; pass < 2; pass++)
        for (size_t k = 0; k < text.size(); k++) {
            int slot = MnemonicSlot(text[k]);
            BOOL starts = k == 0 || !isalnum((unsigned char)text[k - 1]);
            if (slot < 0 || taken[slot] || (pass == 0) != (starts != 0)) continue;
            if (std::find(choices.begin(), choices.end(), slot) == choices.end())
                choices.push_back(slot);
        }
    return choices;
}

// Gives text i the mnemonic `owner` has for it, moving another text to
// another of its letters when that frees one (an augmenting path).
static BOOL PlaceMnemonic(size_t i, const std::vector<std::vector<int>> &choices,
                          std::vector<int> &owner, std::vector<BYTE> &seen) {
    for (int slot : choices[i]) {
        if (seen[(size_t)slot]) continue;
        seen[(size_t)slot] = 1;
        if (owner[(size_t)slot] < 0 ||
            PlaceMnemonic((size_t)owner[(size_t)slot], choices, owner, seen)) {
            owner[(size_t)slot] = (int)i;
            return TRUE;
        }
    }
    return FALSE;
}

// The texts with a mnemonic each that taken does not hold and no other of
// them has, as many of them as the letters allow: a text prefers the first
// letter of one of its words, then any of its letters or digits; one left
// with none has none. The letters given are added to taken.
std::vector<std::string> WithMnemonics(const std::vector<std::string> &texts, BYTE *taken) {
    std::vector<std::vector<int>> choices;
    for (const std::string &text : texts)
        choices.push_back(MnemonicChoices(text, taken));
    std::vector<int> owner(36, -1);
    for (size_t i = 0; i < texts.size(); i++) {
        std::vector<BYTE> seen(36, 0);
        PlaceMnemonic(i, choices, owner, seen);
    }
    std::vector<std::string> marked;
    for (size_t i = 0; i < texts.size(); i++) {
        int slot = -1;
        for (int s = 0; s < 36; s++)
            if (owner[(size_t)s] == (int)i) slot = s;
        std::string out;
        BOOL placed = FALSE;
        for (char c : texts[i]) {
            if (!placed && slot >= 0 && MnemonicSlot(c) == slot) {
                out += '&';
                placed = TRUE;
            }
            out += c;
            if (c == '&') out += '&';
        }
        if (slot >= 0) taken[slot] = 1;
        marked.push_back(out);
    }
    return marked;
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
    char szName[400];
    WORD Across, Down;
    RECT r;
    BOOL bAcross, bDown;

    if (nKind >= 0) {
        SetPictureName(hwnd, KindName(nKind, KindValues(nKind)).c_str());
        return;
    }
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

// A kind's paper in words, for screen readers: "Dot, a lattice of dots the
// pitch apart, square or triangular, on an A4 sheet".
std::string KindName(int16_t i, const paper::Values &values) {
    std::string sheet = values.text("paper");
    std::string name = KindOf(i).title + ", " + KindOf(i).summary + ", on ";
    name += (sheet.empty() || strchr("AEIOUaeiou", sheet[0])) ? "an " : "a ";
    name += sheet + " sheet";
    if (values.flag("landscape")) name += " turned";
    return name;
}

// Rules the current paper into the main window: the whole paper for the
// whole client area, which the platform clips to the part that needs it.
// A kind of the engine is its whole sheet, scaled to fit, on a desk.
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
    if (nKind >= 0)
        DrawPaper(hdc, cxClient, cyClient, ChosenSheet(), 1);
    else
        DrawGraph(hdc, cxClient, cyClient);
    EndPaint(hwnd, &ps);
}

BOOL KindDocument(const paper::Kind &kind, const paper::Values &values, BOOL bCorrected,
                  std::string &document) {
    paper::SheetSize size;
    PRINTERPAGE page;
    char szQueue[256];

    try {
        // The sheet the values name, else the printer's paper.
        if (values.has("paper") && values.chosen("paper")) {
            size = KindSheetSize(values);
            if (!PutOnSheet(pd.hDC, size)) {
                MessageBox(hwnd, "The printer cannot take the paper's sheet.", szAppName,
                           MB_OK | MB_ICONEXCLAMATION);
                return FALSE;
            }
        }
        if (!GetPrinterPage(pd.hDC, &page)) {
            MessageBox(hwnd, "The printer does not say what sheet it prints on.", szAppName,
                       MB_OK | MB_ICONEXCLAMATION);
            return FALSE;
        }
        paper::PageScale scale;
        if (bCorrected && GetPrinterQueue(szQueue, sizeof szQueue))
            scale = StoredScale(szQueue, page.Width > page.Height);
        document = PageDocument(kind, values, page, scale);
    } catch (const paper::Error &e) {
        std::string text = "The paper cannot be printed on this sheet: " + std::string(e.what());
        if (nKind >= 0 && &kind == &KindOf(nKind)) text = FieldMessage(nKind, e.what());
        MessageBox(hwnd, text.c_str(), szAppName, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    return TRUE;
}

// Prints one sheet: the common Print dialog on pd, then one page, the
// window's own paper ruled to the printable area (pKind NULL) or the
// engine's paper of that kind and values; with the main window disabled
// and the modeless Printing dialog offering Cancel while the page is made.
// TRUE once the page went to the printer.
BOOL PrintSheet(const paper::Kind *pKind, const paper::Values *pValues, BOOL bCorrected,
                LPCSTR lpszDocName) {
    int16_t cxPage, cyPage, nDone;
    FARPROC lpfnPrintDlgProc, lpfnAbortProc;
    std::string document;

    pd.Flags = PD_NOSELECTION | PD_NOPAGENUMS | PD_RETURNDC | PD_ENABLEPRINTTEMPLATE |
               PD_ENABLESETUPTEMPLATE | PD_USEDEVMODECOPIES | PD_HIDEPRINTTOFILE;
    if (!PrintDlg(&pd)) return FALSE;
    // A paper of the engine's is made whole for this printer before the
    // job starts: a paper it cannot make is told before anything prints.
    if (pKind && !KindDocument(*pKind, *pValues, bCorrected, document)) {
        DeleteDC(pd.hDC);
        return FALSE;
    }

    cxPage = GetDeviceCaps(pd.hDC, HORZRES);
    cyPage = GetDeviceCaps(pd.hDC, VERTRES);

    EnableWindow(hwnd, FALSE);
    bUserAbort = FALSE;
    lpfnPrintDlgProc = MakeProcInstance((FARPROC)PRINTDLGPROC, hInstance);
    hDlgPrint = CreateDialog(hInstance, "Printing", hwnd, (DLGPROC)lpfnPrintDlgProc);
    lpfnAbortProc = MakeProcInstance((FARPROC)ABORTPROC, hInstance);

    Escape(pd.hDC, SETABORTPROC, 0, (LPCSTR)lpfnAbortProc, NULL);
    Escape(pd.hDC, STARTDOC, (int16_t)strlen(lpszDocName), lpszDocName, NULL);
    if (pKind)
        PassDocument(pd.hDC, document);
    else
        DrawGraph(pd.hDC, cxPage, cyPage);
    Escape(pd.hDC, NEWFRAME, 0, NULL, NULL);
    nDone = Escape(pd.hDC, ENDDOC, 0, NULL, NULL);

    // After a cancel PRINTDLGPROC has already done both.
    if (!bUserAbort) {
        EnableWindow(hwnd, TRUE);
        DestroyWindow(hDlgPrint);
    }
    FreeProcInstance(lpfnPrintDlgProc);
    FreeProcInstance(lpfnAbortProc);
    DeleteDC(pd.hDC);
    return !bUserAbort && nDone > 0;
}

// Prints one sheet of the current paper.
void Print(void) {
    if (nKind >= 0)
        PrintSheet(&KindOf(nKind), &KindValues(nKind), TRUE, "Rulivane");
    else
        PrintSheet(NULL, NULL, TRUE, "Rulivane");
}

// Lets the user choose the printer and its settings for the next Print.
void PrintSetup(void) {
    pd.lStructSize = 52;
    pd.hwndOwner = hwnd;
    pd.Flags = PD_NOSELECTION | PD_NOPAGENUMS | PD_PRINTSETUP | PD_ENABLESETUPTEMPLATE;
    PrintDlg(&pd);
}
