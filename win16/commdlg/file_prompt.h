// The question a print-to-file port asks when a job starts: the name of the
// file the document goes to. A file dialog modal to the whole program,
// starting in the folder last chosen (at first the user's documents
// folder) with the document's name; choosing a file that exists asks
// before replacing it.
#pragma once

#define WIN16_GATE commdlg
#include "win16/module_gate.h"

#include <QString>

namespace win16::commdlg {

// The chosen file's path; empty when the user cancels.
QString askForPdfFileName(const QString &documentName);

// The object name of the file dialog, for tests that answer it.
inline constexpr const char *kPdfFileDialogName = "win16-pdf-file-dialog";

} // namespace win16::commdlg
