// The spooler: a printer device context's document becomes a PDF (Qt's
// PDF writer, at the job's resolution and page layout) which goes either
// to the file the user names (the PDF file destination, or Print to File)
// or to the printer. A job that fails is reported here in a message box,
// as a platform's print spooler reports it: the program learns nothing.
#pragma once

#define WIN16_GATE commdlg
#include "win16/module_gate.h"

#include "win16/commdlg/printer.h"
#include "win16/commdlg/printer_settings.h"
#include "win16/commdlg/printers.h"
#include "win16/commdlg.h"
#include "win16/winuser.h"

#include <QString>

#include <memory>

namespace win16::commdlg {

// A printer device context for the printer and settings, registered under
// a new handle. toFile: the document goes to a file the user names when
// the job starts, whatever the printer. Failures are reported in boxes
// owned by owner.
HDC createPrinterDc(std::shared_ptr<Printer> printer, const PrinterSettings &fitted, bool toFile,
                    HWND owner);

// The caption of the spooler's message boxes.
inline constexpr const char *kSpoolerCaption = "Print Spooler";

// A message box of the spooler's over owner: a printing problem the
// program is not told of.
void reportToUser(HWND owner, const QString &text);

// The printer of the list the settings name (printerOf), made ready. When
// a printer chosen by name is gone, or cannot be made ready, a box over
// owner names it and says which printer takes its place, so that no job
// moves to another printer unseen.
std::shared_ptr<Printer> chosenPrinter(const PrinterSettings &settings, const PrinterList &list,
                                       HWND owner);

} // namespace win16::commdlg
