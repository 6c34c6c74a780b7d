// The printers on offer. Each dialog asks CUPS afresh, so a queue added or
// removed while the program runs shows up at the next dialog; when CUPS is
// not running its printers are simply absent, and when it does not answer
// the user is told. The PDF file destination is always offered, so that a
// user without a printer still gets the sheet.
#pragma once

#define WIN16_GATE commdlg
#include "win16/module_gate.h"

#include "win16/commdlg/printer.h"
#include "win16/commdlg.h"
#include "win16/winuser.h"

#include <memory>
#include <vector>

namespace win16::commdlg {

struct PrinterList {
    // In the order the dialogs list them: the stand-in printers, the CUPS
    // queues, the PDF file destination (always, and always last).
    std::vector<std::shared_ptr<Printer>> printers;
    // The printer a job goes to when the user names none: an installed
    // default, else CUPS's default queue, else the PDF file destination.
    std::shared_ptr<Printer> defaultPrinter;
    // Why the print server's queues are missing, when it was running but
    // did not answer; empty otherwise.
    QString problem;

    // The printer of that name, or nullptr when there is none (any more).
    std::shared_ptr<Printer> find(const QString &name) const;
};

// What the dialogs call the printer a job goes to: the printer, or, while
// the print server does not answer, that it does not and what is used in
// its place ("print server silent: PDF File"), after the name of the
// printer chosen (`chosen`, empty for the default).
QString printerInWords(const QString &chosen, const Printer &used, const PrinterList &list);

// Reads the list on the calling thread, waiting for the print server up
// to the silence limit; the dialogs use offeredPrinters.
PrinterList readPrinters(std::stop_token stop);
// The list for a dialog over owner, read as an errand while the program's
// windows repaint; a server that did not answer is reported in a box.
PrinterList offeredPrinters(HWND owner);
// The printer made ready to be used (Printer::readied) as an errand; when
// it cannot be, a box over owner says why and which printer takes its
// place: insteadOf, which is the result (nullptr: none).
std::shared_ptr<Printer> readyPrinter(const std::shared_ptr<Printer> &printer, HWND owner,
                                      const std::shared_ptr<Printer> &insteadOf = nullptr);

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
