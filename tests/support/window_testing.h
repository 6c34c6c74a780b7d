// What tests and tools that run the program in-process see of the window
// system: the hooks to act while a loop waits and as a message box opens, a
// look at message boxes, the Qt widgets behind handles, and a reset between
// runs.
#pragma once

#include "support/watch_hooks.h"
#include "win16/user/message_queue.h"
#include "win16/windows.h"

#include <functional>
#include <string>

class QWidget;
class QMenuBar;

namespace win16::user {

// The Qt widgets behind a handle: the top-level widget (frame or dialog) or
// the control's widget; the client area of an overlapped window; its menu
// bar. nullptr for none.
QWidget *widgetOf(HWND hwnd);
QWidget *clientWidgetOf(HWND hwnd);
QMenuBar *menuBarOf(HWND hwnd);
// The handle of the window or control a widget belongs to.
HWND handleOfWidget(QWidget *widget);
// The innermost dialog or message box that is open and not ended, 0 if none.
HWND activeDialog();
// Whether a window of that handle exists.
bool windowExists(HWND hwnd);
// A control's id; 0 for a handle that is not a control.
int16_t controlIdOf(HWND control);
// The control of a dialog that has the focus, 0 if none.
HWND dialogFocus(HWND hDlg);

// Destroys every window without telling the program, forgets the classes,
// menus, hooks, key state and queue: a fresh start for the next run.
void resetForTests();

} // namespace win16::user
