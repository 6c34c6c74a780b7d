// Where whoever runs the program in-process can watch the window system:
// calls the layer makes at these moments, which do nothing in the shipped
// program (weak definitions, watch_points.cpp). The test-support library
// defines them again to run the hooks a test sets; the shipped programs
// carry no hook and no switch.
#pragma once

#define WIN16_GATE user
#include "win16/module_gate.h"

#include "win16/winuser.h"

namespace win16::user {

// A message box is shown, before its loop runs.
void messageBoxShown(HWND box);

// A loop of the layer is about to wait with an empty queue: true when
// something was done instead (the loop then looks at the queue again).
bool idleBeforeWaiting();

// Whether dialogs draw their own caption, given what the window manager was
// found to do (window_manager.h): that answer, unless a test says otherwise.
bool dialogCaptionDrawn(bool windowManagerKeepsItsButtons);

} // namespace win16::user
