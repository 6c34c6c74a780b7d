/*
 * Runs the Print Setup dialog. A SetupDialog object is built before the box opens: it gathers the
 * offered printers, makes the chosen one ready and fits the settings to it. runSetupDialog then
 * routes every dialog message through a lambda to that object's procedure. During the dialog only
 * the object's own settings_ and current_ change. They are copied back to the caller only when the
 * box ends with 1 (OK). WM_INITDIALOG stores hDlg_, which every command handler and show method
 * uses, so those can only act after it.
 */
#include "win16/commdlg/setup_dialog.h"

#include "win16/commdlg/dialog_controls.h"
#include "win16/commdlg/options_dialog.h"
#include "win16/commdlg/printers.h"
#include "win16/commdlg/spooler.h"
#include "win16/user/dialog_help.h"
#include "win16/user/dialog_manager.h"

namespace win16::commdlg {
namespace {

class SetupDialog {
  public:
    // list_ is kept whole because printerInWords reads it. printers_ and defaultPrinter_ are
    // copied out of it so that keep() can swap entries without touching list_. chosenPrinter may
    // show a box over owner; its ready printer then replaces its listed entry, and the settings
    // are fitted to it.
    SetupDialog(const rc::DialogTemplate &look, HWND owner, const PrinterSettings &settings,
                bool showHelp)
        : look_(look), showHelp_(showHelp) {
        list_ = offeredPrinters(owner);
        printers_ = list_.printers;
        defaultPrinter_ = list_.defaultPrinter;
        current_ = chosenPrinter(settings, list_, owner);
        keep(current_);
        settings_ = fitTo(settings, *current_);
    }

    const PrinterSettings &settings() const { return settings_; }
    const std::shared_ptr<Printer> &printer() const { return current_; }

    // Only WM_INITDIALOG and WM_COMMAND are handled; FALSE lets the dialog manager treat every
    // other message itself.
    BOOL procedure(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
        switch (message) {
        case WM_INITDIALOG:
            hDlg_ = hDlg;
            user::helpTopicOf(hDlg, QStringLiteral("Print Setup"));
            showControl(hDlg, id::kHelp, showHelp_);
            // The label shows the default printer's description in parentheses, whichever printer
            // is currently chosen.
            setControlText(
                hDlg, id::kPrinterText,
                QStringLiteral("(%1)").arg(printerInWords(QString(), *defaultPrinter_, list_)));
            showPrinter();
            showPaper();
            return TRUE;
        case WM_COMMAND:
            // The low 16 bits of wParam are the control id; the notification code is taken from
            // lParam.
            return command(static_cast<int16_t>(wParam), notificationOf(lParam));
        default:
            return FALSE;
        }
    }

  private:
    BOOL command(int16_t control, WORD notification) {
        switch (control) {
        // OK ends the box with 1 and Cancel with 0; runSetupDialog accepts the dialog's settings
        // only for 1.
        case IDOK:
            EndDialog(hDlg_, 1);
            return TRUE;
        case IDCANCEL:
            EndDialog(hDlg_, 0);
            return TRUE;
        case id::kDefaultPrinter:
            // A radio button's click is acted on only if it left the button checked.
            if (isChecked(hDlg_, id::kDefaultPrinter)) choosePrinter(defaultPrinter_, true);
            return TRUE;
        case id::kSpecificPrinter:
            if (isChecked(hDlg_, id::kSpecificPrinter)) chooseListed();
            return TRUE;
        case id::kPrinters:
            if (notification == kSelectionChanged) {
                // A pick in the list implies a specific printer, so the radios flip first. If the
                // printer cannot be made ready, showPrinter puts them back from
                // settings_.useDefault.
                CheckDlgButton(hDlg_, id::kDefaultPrinter, 0);
                CheckDlgButton(hDlg_, id::kSpecificPrinter, 1);
                chooseListed();
            }
            return TRUE;
        case id::kPortrait:
        case id::kLandscape:
            // Both radios come here; the state of Landscape alone decides, so a click on either
            // gives the right orientation.
            settings_.orientation =
                isChecked(hDlg_, id::kLandscape) ? QPageLayout::Landscape : QPageLayout::Portrait;
            showOrientation(hDlg_, id::kOrientationPicture, settings_.orientation);
            return TRUE;
        case id::kSize:
            if (notification == kSelectionChanged) {
                // The list was filled by showPaper in pageSizes() order, so the index maps
                // straight back. For example, selection 2 takes sizes[2]. -1 (nothing selected) is
                // ignored.
                const int i = listSelection(hDlg_, id::kSize);
                const QList<QPageSize> sizes = current_->pageSizes();
                if (i >= 0 && i < sizes.size()) settings_.pageSize = sizes[i];
            }
            return TRUE;
        case id::kSource:
            if (notification == kSelectionChanged) {
                // With no sources the list holds only "Automatic" at 0; sources is empty, so the
                // bound check keeps settings_.source unchanged.
                const int i = listSelection(hDlg_, id::kSource);
                const QList<PaperSource> sources = current_->sources();
                if (i >= 0 && i < sources.size()) settings_.source = sources[i].key;
            }
            return TRUE;
        case id::kOptions:
            // The Options dialog edits settings_.choices in place, using the original template
            // rather than the one the box was built from.
            runOptionsDialog(look_, hDlg_, current_, settings_.choices);
            return TRUE;
        default:
            return FALSE;
        }
    }

    void chooseListed() {
        const int i = listSelection(hDlg_, id::kPrinters);
        // printers_ index equals list index, since showPrinter fills the list in printers_ order.
        if (i >= 0 && i < static_cast<int>(printers_.size())) choosePrinter(printers_[i], false);
    }

    // A printer made ready takes the place of the one listed, so that it
    // is not read again.
    void keep(const std::shared_ptr<Printer> &ready) {
        // Matching is by name, so every entry of that name, and the default if it matches, now
        // points at the ready object.
        for (auto &listed : printers_)
            if (listed->name() == ready->name()) listed = ready;
        if (defaultPrinter_->name() == ready->name()) defaultPrinter_ = ready;
    }

    void choosePrinter(const std::shared_ptr<Printer> &printer, bool asDefault) {
        // readyPrinter may return null. In that case current_, the settings and the controls stay
        // as they were.
        std::shared_ptr<Printer> ready = readyPrinter(printer, hDlg_);
        if (!ready) {
            // The choice stays as it was.
            showPrinter();
            return;
        }
        keep(ready);
        current_ = std::move(ready);
        // useDefault is set before fitTo so the fitted settings carry the new choice; both views
        // are then redrawn for the new printer.
        settings_.useDefault = asDefault;
        settings_ = fitTo(settings_, *current_);
        showPrinter();
        showPaper();
    }

    void showPrinter() {
        CheckDlgButton(hDlg_, id::kDefaultPrinter, settings_.useDefault ? 1 : 0);
        CheckDlgButton(hDlg_, id::kSpecificPrinter, settings_.useDefault ? 0 : 1);
        QStringList names;
        int selected = -1;
        for (std::size_t i = 0; i < printers_.size(); ++i) {
            names.append(printers_[i]->description());
            // The selection is found by name against current_, so a ready object and its listed
            // twin match; it stays -1 if none does.
            if (printers_[i]->name() == current_->name()) selected = static_cast<int>(i);
        }
        fillList(hDlg_, id::kPrinters, names, selected);
    }

    void showPaper() {
        CheckDlgButton(hDlg_, id::kPortrait, settings_.orientation == QPageLayout::Portrait);
        CheckDlgButton(hDlg_, id::kLandscape, settings_.orientation == QPageLayout::Landscape);
        showOrientation(hDlg_, id::kOrientationPicture, settings_.orientation);

        QStringList sizeNames;
        int size = -1;
        const QList<QPageSize> sizes = current_->pageSizes();
        for (int i = 0; i < sizes.size(); ++i) {
            sizeNames.append(sizes[i].name());
            // isEquivalentTo compares dimensions, so a size of equal measure under another name
            // still selects.
            if (sizes[i].isEquivalentTo(settings_.pageSize)) size = i;
        }
        fillList(hDlg_, id::kSize, sizeNames, size);

        QStringList sourceNames;
        int source = -1;
        const QList<PaperSource> sources = current_->sources();
        for (int i = 0; i < sources.size(); ++i) {
            sourceNames.append(sources[i].name);
            if (sources[i].key == settings_.source) source = i;
        }
        // A printer without sources shows a lone selected "Automatic", with the list and its label
        // disabled.
        if (sources.isEmpty()) {
            sourceNames.append(QStringLiteral("Automatic"));
            source = 0;
        }
        fillList(hDlg_, id::kSource, sourceNames, source);
        enableControl(hDlg_, id::kSource, !sources.isEmpty());
        enableControl(hDlg_, id::kSourceText, !sources.isEmpty());
        // Options... is available only for printers that report options of their own.
        enableControl(hDlg_, id::kOptions, current_->hasOptions());
    }

    // A reference: the template must outlive the dialog object, as the caller's does in
    // runSetupDialog.
    const rc::DialogTemplate &look_;
    PrinterList list_;
    std::vector<std::shared_ptr<Printer>> printers_;
    std::shared_ptr<Printer> defaultPrinter_;
    std::shared_ptr<Printer> current_;
    PrinterSettings settings_;
    bool showHelp_;
    HWND hDlg_ = 0;
};

} // namespace

SetupResult runSetupDialog(const rc::DialogTemplate &dialogTemplate, HWND owner,
                           PrinterSettings &settings, std::shared_ptr<Printer> &printer,
                           bool showHelp) {
    SetupDialog dialog(dialogTemplate, owner, settings, showHelp);
    // The box is built from withElidedPrinterText's template; dialog lives on this stack frame for
    // the whole modal loop the lambda captures it in.
    const int16_t result = user::dialogBoxIndirect(
        withElidedPrinterText(dialogTemplate), owner,
        [&dialog](HWND h, UINT m, WPARAM w, LPARAM l) { return dialog.procedure(h, m, w, l); });
    // A negative result means the box could not be run; any result other than 1 is a cancel.
    if (result < 0) return SetupResult::Failed;
    if (result != 1) return SetupResult::Cancel;
    settings = dialog.settings();
    printer = dialog.printer();
    return SetupResult::Ok;
}

} // namespace win16::commdlg
