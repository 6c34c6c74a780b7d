// ChooseColor's dialog as the window system shows it.
#pragma once

#define WIN16_GATE commdlg
#include "win16/module_gate.h"

namespace win16::commdlg {

// The object name of the Qt dialog that shows the Color dialog, for whoever
// looks for it among the open windows.
inline constexpr char kColorDialogName[] = "ChooseColor";

} // namespace win16::commdlg
