// The layer's watch over Qt's input, installed on the application once the
// first window exists: it keeps the key state for GetKeyState, and turns the
// navigation keys of dialogs (Tab, Enter, Esc, arrows, mnemonics) into
// posted key messages, so that IsDialogMessage sees them in queue order.
#pragma once

#define WIN16_GATE user
#include "win16/module_gate.h"

namespace win16::user {

void installInputFilter();

} // namespace win16::user
