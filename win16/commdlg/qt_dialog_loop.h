// Qt dialogs the common dialogs borrow (the file dialog of the PDF file
// destination) run without a nested Qt event loop: the dialog is shown
// modal to the whole program and the program's own message loop runs until
// it is finished, so the program's messages go on being delivered in order
// meanwhile.
#pragma once

#define WIN16_GATE commdlg
#include "win16/module_gate.h"

class QDialog;

namespace win16::commdlg {

// Shows the dialog and returns its result once it is finished. A quit
// message met meanwhile rejects the dialog and is posted again.
int runQtDialog(QDialog &dialog);

} // namespace win16::commdlg
