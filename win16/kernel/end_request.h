// Requests from outside the program that it end: SIGTERM (what a desktop
// sends at logout, or `kill`) and SIGHUP (the terminal or session gone).
// A signal handler may do almost nothing, so the handler only notes the
// signal; the request reaches the user-interface thread as a call there,
// from its event loop, where the program can end as it ends by itself.
#pragma once

#define WIN16_GATE kernel
#include "win16/module_gate.h"

#include <functional>

namespace win16::kernel {

// Installs the handlers of SIGTERM and SIGHUP; each signal that arrives
// calls request(signal) once on the user-interface thread. A QCoreApplication
// must exist. Called again, it replaces request.
void watchEndSignals(std::function<void(int)> request);

// The first end signal that arrived; 0 while none has.
int endSignal();

// At the very end of the process: when an end signal came, the process
// ends by that signal (its default action), so that whoever started it
// sees how it ended. Returns when none came.
void endBySignal();

} // namespace win16::kernel
