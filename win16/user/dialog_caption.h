// A dialog's own caption, for a window manager that would give a dialog
// minimise and maximise buttons whatever it asks (window_manager.h): the
// dialog's window is left undecorated by the window manager, and a frame of
// ours around the dialog's surface draws the title bar (the title, active
// or inactive, and the close box of a dialog with a system menu) and a thin
// border. Dragging the caption moves the window through the window
// manager; the close box is the system menu's Close. The caption is frame,
// not a control: the surface inside keeps the dialog's client area, its
// controls and their places.
#pragma once

#define WIN16_GATE user
#include "win16/module_gate.h"

#include <functional>

class QWidget;

namespace win16::user {

// A top-level frame with a caption, holding surface; close is called for
// the close box and for a close request from outside.
QWidget *frameWithCaption(QWidget *surface, bool closeBox, std::function<void()> close);

} // namespace win16::user
