// The end of the process's window system: every window, menu and class
// goes, without a message to the program, before Qt itself goes.
#pragma once

#define WIN16_GATE user
#include "win16/module_gate.h"

namespace win16::user {

void endSession();

} // namespace win16::user
