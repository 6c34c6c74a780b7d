// GetSaveFileName's dialog as the window system shows it.
#pragma once

#define WIN16_GATE commdlg
#include "win16/module_gate.h"

namespace win16::commdlg {

// The object name of the Qt file dialog that shows the Save As dialog, for
// whoever looks for it among the open windows.
inline constexpr char kSaveFileDialogName[] = "GetSaveFileName";

} // namespace win16::commdlg
