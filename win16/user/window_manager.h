// What the desktop's window manager makes of a dialog's frame.
#pragma once

#define WIN16_GATE user
#include "win16/module_gate.h"

namespace win16::user {

// Whether a modal dialog draws its own caption (title, close box) in a
// window the window manager leaves undecorated: where the window manager
// keeps its minimise and maximise buttons on a dialog whatever the
// dialog's hints ask, and under Wayland, where Qt's own decorations do the
// same. Elsewhere (a window manager that honours the hints, none at all)
// the window system's frame stays.
bool dialogsDrawTheirCaption();

} // namespace win16::user
