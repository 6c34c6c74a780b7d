// The dialog of a printer's own settings that Print Setup's Options...
// opens: a template built in memory from the printer's options, one
// labelled drop-down list per option in a frame per group of the printer,
// OK and Cancel down the right edge as in Print Setup, in the look (dialog
// class and font) of the template it is opened from, and run by the
// dialog manager like any other dialog.
#pragma once

#define WIN16_GATE commdlg
#include "win16/module_gate.h"

#include "win16/commdlg/printer.h"
#include "win16/rc/resources.h"

namespace win16::commdlg {

// The dialog's template for the options; on a screen of room (in pixels)
// it takes fewer, taller columns rather than grow wider than the screen.
rc::DialogTemplate optionsTemplate(const rc::DialogTemplate &look, const QString &caption,
                                   const std::vector<PrinterOption> &options, QSize room = {});

// The control ids of option i's drop-down list and label, and of group g's
// frame.
inline constexpr int16_t kFirstOptionList = 1000, kFirstOptionLabel = 3000, kFirstGroup = 5000;

enum class OptionsResult { Ok, Cancel, Failed };

// Reads the printer's options (as an errand, errand.h) and runs the dialog
// over owner. choices
// holds the choices that differ from the printer's defaults; OK replaces
// them with the user's, Cancel leaves them. When the options cannot be
// read the spooler's message box names the printer and the result is
// Failed.
OptionsResult runOptionsDialog(const rc::DialogTemplate &look, HWND owner,
                               const std::shared_ptr<const Printer> &printer,
                               OptionChoices &choices);

} // namespace win16::commdlg
