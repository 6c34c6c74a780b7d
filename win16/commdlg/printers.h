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

// In the order the dialogs list them: printers installed by installPrinter,
// the CUPS queues, the PDF file destination (always, and always last).
std::vector<std::shared_ptr<Printer>> availablePrinters();
// The printer a job goes to when the user names none: an installed default,
// else CUPS's default queue, else the PDF file destination. Never null.
std::shared_ptr<Printer> defaultPrinter();
// The printer of that name, or nullptr when there is none (any more).
std::shared_ptr<Printer> findPrinter(const QString &name);

// The PDF file destination: its name cannot be a CUPS queue's.
std::shared_ptr<Printer> pdfFilePrinter();

// For tests: a printer of their own, listed first, and if asked for the
// default printer; removeInstalledPrinters takes them all away.
void installPrinter(std::shared_ptr<Printer> printer, bool asDefault = false);
void removeInstalledPrinters();

} // namespace win16::commdlg
