// The printers on offer. Each call asks CUPS afresh, so a queue added or
// removed while the program runs shows up at the next dialog; when CUPS is
// not running its printers are simply absent. The PDF file destination is
// always offered, so that a user without a printer still gets the sheet.
#pragma once

#ifndef WIN16_LINKS_COMMDLG
#error "a header of win16/commdlg where that module is not linked"
#endif

#include "win16/commdlg/printer.h"

#include <memory>
#include <vector>

namespace win16::commdlg {

// In the order the dialogs list them: the stand-in printers,
// the CUPS queues, the PDF file destination (always, and always last).
std::vector<std::shared_ptr<Printer>> availablePrinters();
// The printer a job goes to when the user names none: an installed default,
// else CUPS's default queue, else the PDF file destination. Never null.
std::shared_ptr<Printer> defaultPrinter();
// The printer of that name, or nullptr when there is none (any more).
std::shared_ptr<Printer> findPrinter(const QString &name);

// The PDF file destination: its name cannot be a CUPS queue's.
std::shared_ptr<Printer> pdfFilePrinter();

// Printers of a test's own, listed before the CUPS queues, and the default
// printer if it names one; the caller keeps them. nullptr: none.
struct StandInPrinters {
    std::vector<std::shared_ptr<Printer>> printers;
    std::shared_ptr<Printer> defaultPrinter;
};
void setStandInPrinters(const StandInPrinters *printers);

} // namespace win16::commdlg
