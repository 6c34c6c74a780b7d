// A window of the platform: a handle, the Qt widget that shows it and the
// procedure its messages go to. Overlapped windows of a registered class,
// dialogs and dialog controls are the three kinds; they share one table of
// handles.
#pragma once

#define WIN16_GATE user
#include "win16/module_gate.h"

#include "win16/winuser.h"

#include <QPointer>
#include <QWidget>

class QKeyEvent;

#include <functional>
#include <memory>

namespace win16::user {

class PaintSurface;

class Window {
  public:
    enum class Kind { Overlapped, Dialog, Control };

    explicit Window(Kind kind) : kind_(kind) {}
    virtual ~Window();
    Window(const Window &) = delete;
    Window &operator=(const Window &) = delete;

    Kind kind() const { return kind_; }
    HWND handle() const { return handle_; }
    // The owner of a top-level window, the parent dialog of a control.
    HWND owner() const { return owner_; }
    void setOwner(HWND owner) { owner_ = owner; }
    // The top-level widget, or the control's widget.
    QWidget *widget() const { return widget_; }
    bool destroying() const { return destroying_; }

    // Calls the window's procedure, as SendMessage does.
    virtual LRESULT deliver(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    // What DefWindowProc does for this window.
    virtual LRESULT defaultProcedure(UINT message, WPARAM wParam, LPARAM lParam);
    // The part of the window where Qt's key events are meant for it.
    virtual QWidget *keyTarget() const { return widget_; }
    // Whether a Qt key event on the window is one the layer handles as a
    // posted key message rather than leaving it to Qt.
    virtual bool takesKey(const QKeyEvent &) const { return false; }

    // What the program paints on, for the windows it paints (the main
    // window's client area, a control of its own class); nullptr for the
    // others.
    virtual PaintSurface *paintSurface() const { return nullptr; }
    // BeginPaint (0 for a window the program does not paint), EndPaint,
    // InvalidateRect (a rectangle in the client's device pixels), and the
    // client area's size as GetClientRect gives it: device pixels where the
    // program paints.
    HDC beginPaint(PAINTSTRUCT &ps);
    void endPaint();
    void invalidate(const RECT *rect, bool erase);
    QSize clientSize() const;

  protected:
    // Called once the window has its handle.
    virtual void attached() {}

    // Takes a widget to show the window. A top-level widget is owned by the
    // window; a control's widget by its parent widget.
    void setWidget(QWidget *widget, bool owned);
    // Tags a further widget of the window with its handle.
    void tag(QWidget *widget) const;

  private:
    friend HWND addWindow(std::unique_ptr<Window>);
    friend BOOL destroyWindow(HWND);

    Kind kind_;
    HWND handle_ = 0;
    HWND owner_ = 0;
    QPointer<QWidget> widget_;
    bool ownsWidget_ = false;
    bool destroying_ = false;
};

// The table of windows. A window is added once it is complete enough to
// receive messages.
HWND addWindow(std::unique_ptr<Window> window);
Window *findWindow(HWND hwnd);
template <class T> T *findWindowAs(HWND hwnd) {
    return dynamic_cast<T *>(findWindow(hwnd));
}
void forEachWindow(const std::function<void(Window &)> &f);
// The window a widget (or its nearest tagged ancestor) belongs to; 0 if none.
HWND windowOfWidget(const QObject *object);
// Destroys a window and the windows it owns: WM_DESTROY while it still
// exists, then its widget goes. The object itself is freed once no call of
// the layer is running (see activity.h).
BOOL destroyWindow(HWND hwnd);
// Takes a window and its controls out of the table without a message (a
// reset between runs in tests).
void forgetWindow(HWND hwnd);
// The top-level window of a control, or the window itself.
HWND topLevelOf(HWND hwnd);

} // namespace win16::user
