// Printers a test installs for the print dialogs and jobs: listed first,
// and if asked for the default printer.
#pragma once

#include "win16/commdlg/printers.h"

namespace win16::commdlg {

void installPrinter(std::shared_ptr<Printer> printer, bool asDefault = false);
// Takes them all away.
void removeInstalledPrinters();

} // namespace win16::commdlg
