// The dialog of one of the engine's kinds of paper, built at run time from
// the kind's fields (its options, then the sheet's): a labelled control
// for each, a preview of the whole sheet beside them that is drawn again as
// the values change, and OK, Cancel and Help. The template is built in a
// global memory block, as DialogBoxIndirect takes it.
//
//   length, lengths, count, text   an edit field that takes what the option
//                                  does ("5mm", "0.1mm,0.3mm", "10", a title)
//   choice                         a drop-down list of its choices
//   flag                           a check box
//   colour                         an edit field (#rrggbb or a name) and a
//                                  Choose... button that opens the Color dialog
//   the sheet                      a drop-down of the known sheets that also
//                                  takes a size such as 210x297mm
//
// OK checks the fields in order; the first a value the kind does not take
// is answered by the "Data value error!" box, which names the field and
// what it takes, and the focus goes to that field.
#include "dialog.h"

#include "res/resource.h"

#include "dlgtemplate.h"
#include "draw.h"
#include "global.h"
#include "kinds.h"
#include "subs.h"

#include <string.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

int16_t nDialogKind = -1;
LPCSTR szPreviewClass = "RulivanePreview";

// The sheet the preview shows: the last one the fields made.
static std::unique_ptr<paper::Sheet> pPreviewSheet;
// While the fields are being filled, their changes are not the user's: the
// preview is made once they are all in.
static BOOL bFilling;

// ---------------------------------------------------------------- the template

// Layout, in dialog units.
#define DMARGIN 3         // from the dialog's edge to a panel
#define DINSET 6          // from a panel's edge to what it holds
#define DROW 15           // from one field's row to the next
#define DFIELDCX 68       // a field's width
#define DFIELDCY 12       // an edit field's height
#define DCHOOSECX 32      // a colour field's Choose... button
#define DLISTCY 92        // a drop-down list's dropped height
#define DPREVIEWCY 168    // the preview's least height; it is 3 wide by 4 high
#define DPREVIEWNARROW 72 // the preview's width beside two columns of fields
#define DBUTTONCX 32      // OK, Cancel, Help
#define DBUTTONCY 20
#define MOSTROWS 14 // rows of fields in one column

// The width a label takes at the dialog font: a dialog unit is a quarter
// of the font's average character, a label's lower-case letters are mostly
// narrower, and there is room for a wide one.
static int LabelWidth(const std::string &text) {
    return (int)text.size() * 7 / 2 + 6;
}

HGLOBAL KindTemplate(int16_t i) {
    const std::vector<paper::Option> &fields = KindFields(i);
    const int count = (int)fields.size();
    const int columns = count > MOSTROWS ? 2 : 1;
    const int rows = (count + columns - 1) / columns;
    std::vector<std::string> labels;
    std::vector<int> labelcx((size_t)columns, 0);
    BYTE taken[36];

    // Labels with a mnemonic each; a check box's is its own text. Each
    // column's labels are as wide as its widest.
    memset(taken, 0, sizeof taken);
    std::vector<std::string> names;
    for (const paper::Option &field : fields)
        names.push_back(paper::labelOf(field));
    names = WithMnemonics(names, taken);
    for (int k = 0; k < count; k++) {
        const paper::Option &field = fields[(size_t)k];
        std::string label = names[(size_t)k];
        if (field.type != paper::Option::Type::Flag) {
            label += ":";
            int &cx = labelcx[(size_t)(k / rows)];
            cx = std::max(cx, LabelWidth(label));
        }
        labels.push_back(label);
    }
    std::vector<int> columnx((size_t)columns);
    int panelcx = DINSET;
    for (int c = 0; c < columns; c++) {
        columnx[(size_t)c] = DMARGIN + panelcx;
        panelcx += labelcx[(size_t)c] + DFIELDCX + DINSET;
    }
    const int panelcy = std::max(rows * DROW + 2 * DINSET - 3, DPREVIEWCY + 2 * DINSET);
    // The preview as tall as the fields, three wide by four high beside
    // one column; beside two, narrower, so that the dialog fits a screen
    // 800 pixels wide.
    const int previewcy = panelcy - 2 * DINSET;
    const int previewcx = columns == 1 ? previewcy * 3 / 4 : DPREVIEWNARROW;
    const int previewx = DMARGIN + panelcx + DMARGIN;
    const int dialogcx = previewx + previewcx + 2 * DINSET + DMARGIN;
    const int buttonsy = DMARGIN + panelcy + DINSET;
    const int dialogcy = buttonsy + DBUTTONCY + DINSET;

    std::vector<BYTE> t;
    const std::string caption = KindOf(i).title + " Parameters";
    PutDialog(t, dialogcx, dialogcy, caption.c_str());

    PutItem(t, DMARGIN, DMARGIN, panelcx, panelcy, IDC_FIELDSHADE, 1, 0, "BorShade", "");
    for (int k = 0; k < count; k++) {
        const paper::Option &field = fields[(size_t)k];
        const int x = columnx[(size_t)(k / rows)];
        const int cx = labelcx[(size_t)(k / rows)];
        const int y = DMARGIN + DINSET + (k % rows) * DROW;
        const int id = IDC_FIELD + k;
        const char *label = labels[(size_t)k].c_str();
        switch (field.type) {
        case paper::Option::Type::Flag:
            PutItem(t, x, y + 1, cx + DFIELDCX, 10, id, BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 0,
                    "BorCheck", label);
            break;
        case paper::Option::Type::Choice:
            PutItem(t, x, y + 2, cx, 8, -1, SS_LEFT, CLASS_STATIC, 0, label);
            PutItem(t, x + cx, y, DFIELDCX, DLISTCY, id,
                    CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP, CLASS_COMBOBOX, 0, "");
            break;
        case paper::Option::Type::Color:
            PutItem(t, x, y + 2, cx, 8, -1, SS_LEFT, CLASS_STATIC, 0, label);
            PutItem(t, x + cx, y, DFIELDCX - DCHOOSECX - 2, DFIELDCY, id,
                    WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP, CLASS_EDIT, 0, "");
            PutItem(t, x + cx + DFIELDCX - DCHOOSECX, y - 1, DCHOOSECX, DFIELDCY + 2,
                    IDC_CHOOSE + k, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 0, "BorBtn",
                    "Choose...");
            break;
        default:
            PutItem(t, x, y + 2, cx, 8, -1, SS_LEFT, CLASS_STATIC, 0, label);
            if (field.name == "paper") // the sheet: its names, or a size typed
                PutItem(t, x + cx, y, DFIELDCX, DLISTCY, id,
                        CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP | WS_GROUP,
                        CLASS_COMBOBOX, 0, "");
            else
                PutItem(t, x + cx, y, DFIELDCX, DFIELDCY, id,
                        WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP, CLASS_EDIT, 0, "");
            break;
        }
    }
    PutItem(t, previewx, DMARGIN, previewcx + 2 * DINSET, panelcy, IDC_PREVIEWSHADE, 1, 0,
            "BorShade", "");
    PutItem(t, previewx + DINSET, DMARGIN + DINSET, previewcx, previewcy, IDC_PREVIEW, 0, 0,
            szPreviewClass, "");
    const int buttonsx = (dialogcx - 3 * DBUTTONCX - 2 * 10) / 2;
    PutItem(t, buttonsx, buttonsy, DBUTTONCX, DBUTTONCY, IDOK,
            BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 0, "BorBtn", "Button");
    PutItem(t, buttonsx + DBUTTONCX + 10, buttonsy, DBUTTONCX, DBUTTONCY, IDCANCEL,
            BS_PUSHBUTTON | WS_TABSTOP, 0, "BorBtn", "Button");
    PutItem(t, buttonsx + 2 * (DBUTTONCX + 10), buttonsy, DBUTTONCX, DBUTTONCY, IDC_HELPBUTTON,
            BS_PUSHBUTTON | WS_TABSTOP, 0, "BorBtn", "Button");

    return TemplateBlock(t);
}

// ---------------------------------------------------------------- the fields

// Adds a text to a drop-down list, handed over in a global block by its far
// pointer.
static void AddListText(HWND hDlg, int16_t id, const std::string &text) {
    HGLOBAL hText = GlobalAlloc(GHND, (DWORD)text.size() + 1);
    if (!hText) return;
    LPSTR lpText = (LPSTR)GlobalLock(hText);
    memcpy(lpText, text.c_str(), text.size() + 1);
    SendDlgItemMessage(hDlg, id, CB_ADDSTRING, 0, MAKELP(hText, 0));
    GlobalUnlock(hText);
    GlobalFree(hText);
}

// Shows the kind's values in its fields.
static void ShowFields(HWND hDlg, int16_t i, const paper::Values &values) {
    const std::vector<paper::Option> &fields = KindFields(i);
    for (size_t k = 0; k < fields.size(); k++) {
        const paper::Option &field = fields[k];
        const int16_t id = (int16_t)(IDC_FIELD + k);
        const std::string &text = values.text(field.name);
        switch (field.type) {
        case paper::Option::Type::Flag:
            CheckDlgButton(hDlg, id, values.flag(field.name) ? 1 : 0);
            break;
        case paper::Option::Type::Choice: {
            SendDlgItemMessage(hDlg, id, CB_RESETCONTENT, 0, 0);
            int chosen = -1;
            for (size_t c = 0; c < field.choices.size(); c++) {
                AddListText(hDlg, id, field.choices[c]);
                if (field.choices[c] == text) chosen = (int)c;
            }
            SendDlgItemMessage(hDlg, id, CB_SETCURSEL, (WPARAM)chosen, 0);
            break;
        }
        default:
            if (field.name == "paper") {
                SendDlgItemMessage(hDlg, id, CB_RESETCONTENT, 0, 0);
                for (const std::string &name : paper::namedSheets())
                    AddListText(hDlg, id, name);
            }
            SetDlgItemText(hDlg, id, text.c_str());
            break;
        }
    }
}

// What one field holds now, as the option's text ("" for none).
static std::string FieldText(HWND hDlg, int16_t i, size_t k) {
    const paper::Option &field = KindFields(i)[k];
    const int16_t id = (int16_t)(IDC_FIELD + k);
    char szText[254]; // as long as a value the settings file gives back

    switch (field.type) {
    case paper::Option::Type::Flag:
        return IsDlgButtonChecked(hDlg, id) ? "1" : "";
    case paper::Option::Type::Choice: {
        LRESULT chosen = SendDlgItemMessage(hDlg, id, CB_GETCURSEL, 0, 0);
        return chosen >= 0 && (size_t)chosen < field.choices.size() ? field.choices[(size_t)chosen]
                                                                    : "";
    }
    default:
        GetDlgItemText(hDlg, id, szText, sizeof szText);
        return szText;
    }
}

// The values the fields hold. A field left empty, or at the default of an
// option not given before, gives no value: the kind takes its default. The
// first field that holds what its option does not take is named in
// *pMessage and its number returned; -1 when every field is taken, and the
// sheet and the paper can be made of them.
static int16_t ReadFields(HWND hDlg, int16_t i, paper::Values &values, std::string *pMessage) {
    const std::vector<paper::Option> &fields = KindFields(i);
    const paper::Values &before = KindValues(i);
    values = KindDefaults(i);
    for (size_t k = 0; k < fields.size(); k++) {
        const paper::Option &field = fields[k];
        std::string text = FieldText(hDlg, i, k);
        if (text.empty() || (!before.chosen(field.name) && text == field.fallback)) continue;
        try {
            values.set(field.name, text);
        } catch (const paper::Error &e) {
            *pMessage = e.what();
            return (int16_t)k;
        }
    }
    try {
        const paper::SheetSize size = KindSheetSize(values);
        pPreviewSheet =
            std::make_unique<paper::Sheet>(KindSheet(i, values, size.width, size.height));
    } catch (const paper::Error &e) {
        *pMessage = e.what();
        int16_t k = FieldNamed(i, e.what());
        return k >= 0 ? k : 0;
    }
    return -1;
}

// The preview anew, when the fields make a paper; else it keeps the last.
static void UpdatePreview(HWND hDlg) {
    paper::Values values = KindDefaults(nDialogKind);
    std::string message;
    if (ReadFields(hDlg, nDialogKind, values, &message) >= 0) return;
    HWND hPreview = GetDlgItem(hDlg, IDC_PREVIEW);
    SetPictureName(hPreview, ("Preview: " + KindName(nDialogKind, values)).c_str());
    InvalidateRect(hPreview, 0, 0);
}

// The Color dialog for a colour field, starting at its colour.
static void ChooseFieldColor(HWND hDlg, size_t k) {
    static COLORREF CustomColors[16];
    CHOOSECOLOR cc;
    char szText[16];

    memset(&cc, 0, sizeof cc);
    cc.lStructSize = sizeof cc;
    cc.hwndOwner = hDlg;
    cc.lpCustColors = CustomColors;
    cc.Flags = CC_RGBINIT;
    std::optional<paper::Rgb> rgb = paper::parseColor(FieldText(hDlg, nDialogKind, k));
    if (rgb) cc.rgbResult = RGB(rgb->r, rgb->g, rgb->b);
    if (!ChooseColor(&cc)) return;
    wsprintfn(szText, sizeof szText, "#%02x%02x%02x", cc.rgbResult & 0xFF,
              (cc.rgbResult >> 8) & 0xFF, (cc.rgbResult >> 16) & 0xFF);
    SetDlgItemText(hDlg, (int16_t)(IDC_FIELD + k), szText);
}

BOOL KINDDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    const int16_t i = nDialogKind;
    switch (message) {
    case WM_INITDIALOG:
        bFilling = TRUE;
        ShowFields(hDlg, i, KindValues(i));
        bFilling = FALSE;
        pPreviewSheet.reset();
        UpdatePreview(hDlg);
        return TRUE;

    case WM_COMMAND:
        if (wParam == IDOK) {
            paper::Values values = KindDefaults(i);
            std::string why;
            int16_t k = ReadFields(hDlg, i, values, &why);
            if (k >= 0) {
                MessageBox(hDlg, FieldMessage(i, why).c_str(), "Data value error!",
                           MB_OK | MB_ICONHAND);
                SetFocus(GetDlgItem(hDlg, (int16_t)(IDC_FIELD + k)));
                return TRUE;
            }
            SetKindValues(i, values);
            EndDialog(hDlg, 1);
            return TRUE;
        }
        if (wParam == IDCANCEL) {
            EndDialog(hDlg, 0);
            return TRUE;
        }
        if (wParam == IDC_HELPBUTTON) {
            WinHelp(hwnd, "rulivane.hlp", HELP_CONTEXT, GetContextId(IDM_KIND + i));
            return TRUE;
        }
        if (wParam >= IDC_CHOOSE && wParam < IDC_CHOOSE + KindFields(i).size()) {
            ChooseFieldColor(hDlg, wParam - IDC_CHOOSE);
            return TRUE;
        }
        if (wParam >= IDC_FIELD && wParam < IDC_FIELD + KindFields(i).size()) {
            // A field changed (typed, chosen, checked): the preview follows.
            (void)lParam;
            if (!bFilling) UpdatePreview(hDlg);
            return TRUE;
        }
        break;
    }
    return FALSE;
}

// ---------------------------------------------------------------- the preview

// The preview control: the sheet the fields make, whole, on the desk.
LRESULT PREVIEWPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    PAINTSTRUCT ps;
    RECT r;
    HDC hdc;

    switch (message) {
    case WM_PAINT:
        GetClientRect(hwnd, &r);
        hdc = BeginPaint(hwnd, &ps);
        DrawPaper(hdc, r.right, r.bottom, pPreviewSheet.get(), PREVIEWSAMPLES);
        EndPaint(hwnd, &ps);
        return 0;
    case WM_ERASEBKGND:
        return 1; // the paint covers it all
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}
