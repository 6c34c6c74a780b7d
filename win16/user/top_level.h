// Small services for the layer's top-level widgets.
#pragma once

#define WIN16_GATE user
#include "win16/module_gate.h"

#include "win16/winuser.h"

class QMargins;
class QPoint;
class QRect;
class QSize;
class QWidget;

namespace win16::user {

// Raises and activates a shown top-level widget.
void bringToFront(QWidget *topLevel);
// Keeps a dialog or box above its owner's window.
void makeTransientFor(QWidget *topLevel, HWND owner);
// The screen area a dialog or box of that owner opens on: the available
// area of the owner's screen, else of the primary screen.
QRect screenAreaFor(HWND owner);
// Where a window of that size asked for at `at` opens: moved, as little
// as it takes, wholly onto area (its top left kept on it when it is larger).
QPoint keptOnScreen(const QPoint &at, const QSize &size, const QRect &area);
// Where a window's frame goes when it is restored: its normal place,
// made no larger than area and then moved wholly onto it.
QRect restoredFrame(const QRect &normal, const QRect &area);
// The window system's frame around a top-level widget (title bar and
// borders); none while the widget has no window or no frame yet.
QMargins frameMarginsOf(const QWidget *topLevel);
// A close request for a top-level window from outside the program (the
// close box, the window manager): posted to it as WM_SYSCOMMAND SC_CLOSE.
// A disabled window takes no input, this request included: it is dropped,
// and the enabled window that the disabled one waits on (a dialog, a box)
// comes back to the front with its focus. But a request that a wait of the
// layer held back (holdCloseRequest), and that meets the window disabled
// since (a box now tells what the wait came to), is kept: the window closes
// once it is enabled again.
void requestClose(HWND hwnd);

// A close request for hwnd came during a wait of the layer (busy_input.h):
// the next delivery of input delivers it, as requestClose says.
void holdCloseRequest(HWND hwnd);
// Around a delivery of the window system's events: the close requests that
// a wait held back are delivered first (see requestClose).
class InputDelivery {
  public:
    InputDelivery();
    ~InputDelivery();
    InputDelivery(const InputDelivery &) = delete;
    InputDelivery &operator=(const InputDelivery &) = delete;

  private:
    bool held_;
};
// A window is enabled again: a close request kept for it is posted.
void windowEnabled(HWND hwnd);
// Forgets held input and kept requests (the end of the window system).
void forgetHeldInput();

} // namespace win16::user
