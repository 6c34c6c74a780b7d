// The end of the process after the program's WINMAIN has returned: the
// modules above the kernel hand it their teardown (the window system closes
// its windows before Qt goes), and the process entry runs it.
#pragma once

#define WIN16_GATE kernel
#include "win16/module_gate.h"

namespace win16::kernel {

// Adds a step to the end of the process; a step added again is not repeated.
// The last added runs first.
void atProcessEnd(void (*step)());

// Runs the steps, each once.
void endProcess();

} // namespace win16::kernel
