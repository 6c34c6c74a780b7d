// PrintDlg: the common Print dialog and, with PD_PRINTSETUP, the Print
// Setup dialog alone, built from the program's templates and filled from
// the printers on offer. The chosen printer and its settings stay in
// pd.hDevNames and pd.hDevMode, so the next dialog and the next job start
// from them; Cancel leaves them as they were.
#include "win16/commdlg/dialog_controls.h"
#include "win16/commdlg/printers.h"
#include "win16/commdlg/setup_dialog.h"
#include "win16/commdlg/spooler.h"
#include "win16/rc/resources.h"
#include "win16/user/dialog_help.h"
#include "win16/user/dialog_manager.h"

namespace win16::commdlg {
namespace {

// Upper bound of the copies field, matching the message accept() shows.
constexpr UINT kMostCopies = 999;

// Null unless the flag is set, a name is given and the resources hold a dialog of that name;
// callers then return FALSE or ignore the Setup button.
const rc::DialogTemplate *templateOf(const PRINTDLG &pd, DWORD flag, LPCSTR name) {
    // The dialogs have no built-in template: a program names its own.
    if (!(pd.Flags & flag) || !name) return nullptr;
    return rc::findDialog(name);
}

// Holds the Print dialog's state between messages. pd changes only in accept(), and settings_ and
// printer_ are what PrintDlg stores after OK.
class PrintDialog {
  public:
    // The order matters: the saved settings pick the printer from the offered list and are then
    // fitted to it, so the dialog starts from values that printer supports.
    explicit PrintDialog(PRINTDLG &pd) : pd_(pd) {
        settings_ = loadSettings(pd);
        list_ = offeredPrinters(pd.hwndOwner);
        printer_ = chosenPrinter(settings_, list_, pd.hwndOwner);
        settings_ = fitTo(settings_, *printer_);
    }

    const PrinterSettings &settings() const { return settings_; }
    const std::shared_ptr<Printer> &printer() const { return printer_; }

    BOOL procedure(HWND hDlg, UINT message, WPARAM wParam, LPARAM) {
        switch (message) {
        case WM_INITDIALOG:
            hDlg_ = hDlg;
            user::helpTopicOf(hDlg, QStringLiteral("Print"));
            init();
            // Focus is set to OK here, so FALSE is returned to keep the dialog manager from
            // setting it again.
            SetFocus(GetDlgItem(hDlg, IDOK));
            return FALSE;
        case WM_COMMAND:
            return command(static_cast<int16_t>(wParam));
        default:
            return FALSE;
        }
    }

  private:
    // With PD_USEDEVMODECOPIES, the count and collation travel in the printer settings; otherwise
    // they travel in pd.nCopies and PD_COLLATE.
    bool copiesInDevMode() const { return (pd_.Flags & PD_USEDEVMODECOPIES) != 0; }

    void init() {
        const DWORD flags = pd_.Flags;
        // A range button whose flag is set stays unchecked if its PD_NO flag is also set, and All
        // is checked when neither of the others is checked.
        CheckDlgButton(hDlg_, id::kSelection, (flags & PD_SELECTION) && !(flags & PD_NOSELECTION));
        CheckDlgButton(hDlg_, id::kPages, (flags & PD_PAGENUMS) && !(flags & PD_NOPAGENUMS));
        CheckDlgButton(hDlg_, id::kAll,
                       !isChecked(hDlg_, id::kSelection) && !isChecked(hDlg_, id::kPages));
        enableControl(hDlg_, id::kSelection, !(flags & PD_NOSELECTION));
        for (int16_t control : {id::kPages, id::kFromText, id::kFrom, id::kToText, id::kTo})
            enableControl(hDlg_, control, !(flags & PD_NOPAGENUMS));
        if (!(flags & PD_NOPAGENUMS)) {
            // 0xFFFF leaves a page field blank.
            if (pd_.nFromPage != 0xFFFF) SetDlgItemInt(hDlg_, id::kFrom, pd_.nFromPage, FALSE);
            if (pd_.nToPage != 0xFFFF) SetDlgItemInt(hDlg_, id::kTo, pd_.nToPage, FALSE);
        }
        showControl(hDlg_, id::kPrintToFile, !(flags & PD_HIDEPRINTTOFILE));
        enableControl(hDlg_, id::kPrintToFile, !(flags & PD_DISABLEPRINTTOFILE));
        CheckDlgButton(hDlg_, id::kPrintToFile, (flags & PD_PRINTTOFILE) ? 1 : 0);
        showControl(hDlg_, id::kHelp, (flags & PD_SHOWHELP) != 0);
        if (!copiesInDevMode()) {
            // A zero nCopies counts as one copy.
            settings_.copies = pd_.nCopies ? pd_.nCopies : 1;
            settings_.collate = (flags & PD_COLLATE) != 0;
        }
        showPrinter();
    }

    // What depends on the printer: its description, its resolutions, and
    // whether it makes copies.
    void showPrinter() {
        // For the default printer, no name is passed, and the text is wrapped as "Default Printer
        // (...)".
        const QString description =
            printerInWords(settings_.useDefault ? QString() : settings_.printer, *printer_, list_);
        setControlText(hDlg_, id::kPrinterText,
                       settings_.useDefault
                           ? QStringLiteral("Default Printer (%1)").arg(description)
                           : description);
        QStringList qualities;
        int selected = -1;
        const QList<int> resolutions = printer_->resolutions();
        // Resolutions are listed last to first, so list index i stands for resolutions[size - 1 -
        // i], as readQuality reads it back; selected stays -1 when the saved resolution is not
        // offered. Example: {150, 300, 600, 1200} puts 300 dpi at list index 2.
        for (int i = static_cast<int>(resolutions.size()) - 1; i >= 0; --i) {
            if (resolutions[i] == settings_.dotsPerInch)
                selected = static_cast<int>(qualities.size());
            qualities.append(QStringLiteral("%1 dpi").arg(resolutions[i]));
        }
        fillList(hDlg_, id::kQuality, qualities, selected);
        // With the copies kept in the printer's settings, a printer that
        // cannot make copies offers no choice.
        const bool copies = !copiesInDevMode() || printer_->makesCopies();
        // One uncollated copy is forced here, and accept() keeps it, since it does not read a
        // disabled copies field.
        if (!copies) {
            settings_.copies = 1;
            settings_.collate = false;
        }
        SetDlgItemInt(hDlg_, id::kCopies, static_cast<UINT>(settings_.copies), FALSE);
        CheckDlgButton(hDlg_, id::kCollate, settings_.collate ? 1 : 0);
        for (int16_t control : {id::kCopiesText, id::kCopies, id::kCollate})
            enableControl(hDlg_, control, copies);
    }

    BOOL command(int16_t control) {
        switch (control) {
        case IDOK:
            if (accept()) EndDialog(hDlg_, 1);
            return TRUE;
        case IDCANCEL:
            EndDialog(hDlg_, 0);
            return TRUE;
        case id::kSetup:
            setup();
            return TRUE;
        default:
            return FALSE;
        }
    }

    // Without a Setup template the button does nothing. The quality list is read first because
    // Setup edits a copy of settings_. printer_ is passed along for the Setup dialog to set, which
    // printSetup relies on when it passes an empty pointer.
    void setup() {
        const rc::DialogTemplate *t =
            templateOf(pd_, PD_ENABLESETUPTEMPLATE, pd_.lpSetupTemplateName);
        if (!t) return;
        readQuality();
        PrinterSettings changed = settings_;
        if (runSetupDialog(*t, hDlg_, changed, printer_, (pd_.Flags & PD_SHOWHELP) != 0) !=
            SetupResult::Ok)
            return;
        // The result is fitted to the printer, and showPrinter refreshes the printer text, the
        // quality list and the copies controls.
        settings_ = fitTo(changed, *printer_);
        showPrinter();
    }

    void readQuality() {
        const QList<int> resolutions = printer_->resolutions();
        const int i = listSelection(hDlg_, id::kQuality);
        // A selection outside the list leaves dotsPerInch as it was.
        if (i >= 0 && i < resolutions.size())
            settings_.dotsPerInch = resolutions[resolutions.size() - 1 - i];
    }

    bool accept() {
        BOOL ok = FALSE;
        UINT copies = 1;
        // A disabled copies field counts as one copy.
        if (isEnabled(hDlg_, id::kCopies)) {
            copies = GetDlgItemInt(hDlg_, id::kCopies, &ok, FALSE);
            if (!ok || copies < 1 || copies > kMostCopies) {
                MessageBox(hDlg_, "The number of copies must be from 1 to 999.", "Print",
                           MB_OK | MB_ICONEXCLAMATION);
                SetFocus(GetDlgItem(hDlg_, id::kCopies));
                return false;
            }
        }
        UINT from = pd_.nFromPage, to = pd_.nToPage;
        const bool pages = isChecked(hDlg_, id::kPages);
        if (pages) {
            BOOL fromOk = FALSE, toOk = FALSE;
            from = GetDlgItemInt(hDlg_, id::kFrom, &fromOk, FALSE);
            to = GetDlgItemInt(hDlg_, id::kTo, &toOk, FALSE);
            // An nMaxPage of 0 allows any page up to 0xFFFF, and From must not be past To.
            // Example: with pages 1 to 10, "3 to 12" is refused and focus goes to To, since From
            // read correctly.
            const UINT least = pd_.nMinPage, most = pd_.nMaxPage ? pd_.nMaxPage : 0xFFFF;
            if (!fromOk || !toOk || from < least || to > most || from > to) {
                MessageBox(hDlg_, "The pages to print are not within the document.", "Print",
                           MB_OK | MB_ICONEXCLAMATION);
                SetFocus(GetDlgItem(hDlg_, fromOk ? id::kTo : id::kFrom));
                return false;
            }
        }
        readQuality();
        const bool collate = isChecked(hDlg_, id::kCollate);
        // The four choice flags are cleared and set again from the controls; every other flag of
        // pd is kept.
        DWORD flags = pd_.Flags & ~(PD_SELECTION | PD_PAGENUMS | PD_PRINTTOFILE | PD_COLLATE);
        if (isChecked(hDlg_, id::kSelection)) flags |= PD_SELECTION;
        if (pages) {
            flags |= PD_PAGENUMS;
            pd_.nFromPage = static_cast<WORD>(from);
            pd_.nToPage = static_cast<WORD>(to);
        }
        // A checked Print to File box that is hidden does not set the flag.
        if (isChecked(hDlg_, id::kPrintToFile) && !(pd_.Flags & PD_HIDEPRINTTOFILE))
            flags |= PD_PRINTTOFILE;
        // Only one place carries the count: either the printer settings, with pd.nCopies set to 1,
        // or pd.nCopies, with the settings set to one uncollated copy.
        if (copiesInDevMode()) {
            settings_.copies = static_cast<int>(copies);
            settings_.collate = collate;
            pd_.nCopies = 1;
        } else {
            // The program makes the copies itself; the printer makes one.
            pd_.nCopies = static_cast<WORD>(copies);
            if (collate) flags |= PD_COLLATE;
            settings_.copies = 1;
            settings_.collate = false;
        }
        pd_.Flags = flags;
        return true;
    }

    PRINTDLG &pd_;
    PrinterList list_;
    PrinterSettings settings_;
    std::shared_ptr<Printer> printer_;
    HWND hDlg_ = 0;
};

// A device context is made only when PD_RETURNDC or PD_RETURNIC is set; both make the same
// createPrinterDc call, with print to file taken from the flags.
void returnDc(PRINTDLG &pd, const std::shared_ptr<Printer> &printer,
              const PrinterSettings &settings) {
    if (pd.Flags & (PD_RETURNDC | PD_RETURNIC))
        pd.hDC = createPrinterDc(printer, settings, (pd.Flags & PD_PRINTTOFILE) != 0, pd.hwndOwner);
}

// Runs the Setup dialog alone. Without a template, or with any result but Ok, FALSE is returned
// and pd's settings stay as they were.
BOOL printSetup(PRINTDLG &pd) {
    const rc::DialogTemplate *t = templateOf(pd, PD_ENABLESETUPTEMPLATE, pd.lpSetupTemplateName);
    if (!t) return FALSE;
    PrinterSettings settings = loadSettings(pd);
    std::shared_ptr<Printer> printer;
    if (runSetupDialog(*t, pd.hwndOwner, settings, printer, (pd.Flags & PD_SHOWHELP) != 0) !=
        SetupResult::Ok)
        return FALSE;
    settings = fitTo(settings, *printer);
    storeSettings(pd, settings, *printer);
    returnDc(pd, printer, settings);
    return TRUE;
}

} // namespace
} // namespace win16::commdlg

using namespace win16::commdlg;

BOOL PrintDlg(PRINTDLG *lppd) {
    // The record's size as the platform had it (52), or this system's.
    if (!lppd || (lppd->lStructSize != 52 && lppd->lStructSize != sizeof(PRINTDLG))) return FALSE;
    PRINTDLG &pd = *lppd;
    // hDC is cleared first, so every later FALSE return leaves it 0.
    pd.hDC = 0;
    // PD_RETURNDEFAULT shows no dialog: the offered default printer is readied by readyPrinter,
    // and default settings are fitted to it, stored and given a DC as asked.
    if (pd.Flags & PD_RETURNDEFAULT) {
        auto printer = readyPrinter(offeredPrinters(pd.hwndOwner).defaultPrinter, pd.hwndOwner,
                                    pdfFilePrinter());
        PrinterSettings settings = fitTo(PrinterSettings{}, *printer);
        storeSettings(pd, settings, *printer);
        returnDc(pd, printer, settings);
        return TRUE;
    }
    if (pd.Flags & PD_PRINTSETUP) return printSetup(pd);
    const win16::rc::DialogTemplate *t =
        templateOf(pd, PD_ENABLEPRINTTEMPLATE, pd.lpPrintTemplateName);
    if (!t) return FALSE;
    PrintDialog dialog(pd);
    // Runs over a copy of the template with its printer text elided. Only a result of 1, from an
    // OK that accept() allowed, stores the settings and makes a DC.
    const int16_t result = win16::user::dialogBoxIndirect(
        withElidedPrinterText(*t), pd.hwndOwner,
        [&dialog](HWND h, UINT m, WPARAM w, LPARAM l) { return dialog.procedure(h, m, w, l); });
    if (result != 1) return FALSE;
    storeSettings(pd, dialog.settings(), *dialog.printer());
    returnDc(pd, dialog.printer(), dialog.settings());
    return TRUE;
}
