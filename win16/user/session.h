// The end of the process's window system: every window, menu and class
// goes, without a message to the program, before Qt itself goes. And the
// end of the session asked from outside the program (a logout, a signal,
// the display gone), which the program meets as WM_ENDSESSION.
#pragma once

#define WIN16_GATE user
#include "win16/module_gate.h"

namespace win16::user {

void endSession();

// The session ends: each top-level window of the program is posted
// WM_ENDSESSION (TRUE), whose default procedure destroys the window, so
// that the program ends through its own exit path (WM_DESTROY) whichever
// loop delivers it. Waits of the layer give up meanwhile. Asked again, it
// posts nothing more.
void requestSessionEnd();
// Whether requestSessionEnd or endSessionNow was asked.
bool sessionEndRequested();
// The same delivered at once, for a process that is ending without its
// loops (the display gone): the messages are sent, not posted.
void endSessionNow();

} // namespace win16::user
