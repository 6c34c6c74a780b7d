// The dialog manager's entry points for the rest of the layer: dialogs from
// templates given directly (the common dialogs, tests) and the modal loop.
#pragma once

#define WIN16_GATE user
#include "win16/module_gate.h"

#include "win16/rc/resources.h"
#include "win16/user/dialog.h"

namespace win16::user {

// Builds a dialog from a template: the dialog font's metrics turn dialog
// units into pixels, controls come in template order. 0 when the dialog's
// class or a control's class is not registered. The procedure receives
// WM_INITDIALOG with initParam before the dialog is shown. A modeless
// dialog is shown if its style has WS_VISIBLE.
HWND createDialogIndirect(const rc::DialogTemplate &dialogTemplate, HWND owner,
                          DialogProcedure procedure, LPARAM initParam, bool modal);
// Runs a modal dialog: the owner is disabled, the dialog shown (then
// shown() is called), our own loop runs until EndDialog, the dialog is
// destroyed and its result returned.
int16_t runModalDialog(HWND hDlg, const std::function<void()> &shown = {});
// createDialogIndirect and runModalDialog; -1 when it cannot be created.
int16_t dialogBoxIndirect(const rc::DialogTemplate &dialogTemplate, HWND owner,
                          DialogProcedure procedure, LPARAM initParam = 0);

// The font of dialogs that name none: the platform's system font.
QFont systemDialogFont();
// Dialog base units of a font: average character width and height.
QSize dialogBaseUnits(const QFont &font);
// Dialog units to pixels for the given base units.
QRect dialogUnitsToPixels(const QSize &base, int x, int y, int cx, int cy);

} // namespace win16::user
