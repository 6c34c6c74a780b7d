// What the layer offers tests and tools that run the program in-process:
// hooks to act while a loop waits, a look at message boxes, the Qt widgets
// behind handles, and a reset between runs.
#pragma once

#ifndef WIN16_LINKS_USER
#error "a header of win16/user where that module is not linked"
#endif

#include "win16/windows.h"

#include <functional>
#include <string>

class QWidget;
class QMenuBar;

namespace win16::user {

// Runs whenever a loop of the layer is about to wait with an empty queue;
// returns true when it did something. See message_queue.h.
void setIdleHook(std::function<bool()> hook);

// Called with the box's handle as soon as a message box is shown, before
// its loop runs: a test can press a button (GetDlgItem(box, IDOK)) or post
// a key to it.
void setMessageBoxHook(std::function<void(HWND box)> hook);
struct MessageBoxInfo {
    std::string caption;
    std::string text;
    UINT style = 0;
};
// The box's caption, text and style while it is open; nullptr otherwise.
const MessageBoxInfo *messageBoxInfo(HWND box);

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
