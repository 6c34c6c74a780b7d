// The Print Setup dialog of the common dialogs, built from the program's
// template: the default printer or a specific one from the list of
// printers, the orientation with its picture, the paper size and source
// the printer offers, and Options... for the printer's own settings
// (options_dialog.h), which the settings keep until another printer is
// chosen.
#pragma once

#define WIN16_GATE commdlg
#include "win16/module_gate.h"

#include "win16/commdlg/printer_settings.h"
#include "win16/rc/resources.h"

namespace win16::commdlg {

enum class SetupResult { Ok, Cancel, Failed };

// Runs the dialog modally over owner, starting from settings, which take
// the user's choice on OK, and printer the printer chosen, made ready; both
// stay as they were otherwise.
SetupResult runSetupDialog(const rc::DialogTemplate &dialogTemplate, HWND owner,
                           PrinterSettings &settings, std::shared_ptr<Printer> &printer,
                           bool showHelp);

} // namespace win16::commdlg
