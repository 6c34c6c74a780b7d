// The chosen printer and its settings, as the common print dialogs keep
// them in the print-dialog record: pd.hDevNames names the printer (or "the
// default printer, whichever it is"), pd.hDevMode holds its settings. The
// handles index tables of this module; the program only passes them on.
#pragma once

#define WIN16_GATE commdlg
#include "win16/module_gate.h"

#include "win16/commdlg/printer.h"
#include "win16/commdlg/printers.h"
#include "win16/commdlg.h"
#include "win16/winuser.h"

#include <QPoint>
#include <QSize>

#include <memory>

namespace win16::commdlg {

struct PrinterSettings {
    bool useDefault = true; // the default printer, whichever it is at the time
    QString printer;        // the printer's name when not the default
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QPageSize pageSize;  // invalid: the printer's default
    QString source;      // a PaperSource key; empty: the printer's default
    int dotsPerInch = 0; // 0: the printer's default
    int copies = 1;
    bool collate = false;
    // Settings of the printer's own (Options...) that differ from the
    // queue's defaults; they belong to the printer named above.
    OptionChoices choices;
};

// The printer of the list the settings name: the default printer, or the
// named one; the default printer again when the named one is gone.
std::shared_ptr<Printer> printerOf(const PrinterSettings &settings, const PrinterList &list);

// The settings made to fit a printer: a paper size, source and resolution
// it has (the printer's defaults replacing any it has not), copies >= 1,
// and no options of its own when they were chosen for another printer.
PrinterSettings fitTo(PrinterSettings settings, const Printer &printer);

// The settings in pd's handles; defaults for handles that are 0 or unknown.
PrinterSettings loadSettings(const PRINTDLG &pd);
// Stores the settings in pd's handles, making them when pd has none; the
// device names name the printer that was used for them (the default
// printer's own name when the settings use the default).
void storeSettings(PRINTDLG &pd, const PrinterSettings &settings, const Printer &printer);

// The page a job prints on. Device units are dots of the chosen
// resolution, made coarser when the printable area would not fit the
// platform's 16-bit coordinates.
struct PageGeometry {
    QPageLayout layout; // in points, margins turned with the sheet
    int dotsPerInch = 0;
    QSize area; // the printable area in device units
    QSize sheetMillimetres;
    QSize physical; // the whole sheet in device units
    QPoint offset;  // the printable area's top-left corner on it
};
PageGeometry pageGeometry(const Printer &printer, const PrinterSettings &fitted);

// The margins of an upright sheet as they fall on the sheet turned for the
// given orientation (a landscape page is the sheet turned a quarter
// anticlockwise).
QMarginsF turnMargins(const QMarginsF &upright, QPageLayout::Orientation orientation);

} // namespace win16::commdlg
