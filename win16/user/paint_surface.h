// What a window of the program paints on: an image of the widget's device
// pixels that keeps between paints what the program does not paint again.
// A paint event opens a paint session in which BeginPaint hands out a DC
// on a QPainter over that image, within the region to paint; EndPaint
// shows the image. The main window's client area and a control of a class
// the program registered paint this way.
#pragma once

#define WIN16_GATE user
#include "win16/module_gate.h"

#include "win16/winuser.h"

#include <QImage>
#include <QPainter>
#include <QRegion>

#include <memory>
#include <optional>

class QPaintEvent;
class QWidget;

namespace win16::user {

class Window;

class PaintSurface {
  public:
    // The surface of a window's widget (its client area).
    PaintSurface(QWidget *widget, Window &window) : widget_(widget), window_(window) {}

    // The widget's size in device pixels: the program paints and measures
    // it as a device of its own, whatever Qt's scale factor.
    QSize deviceSize() const;
    // A paint event: the window gets WM_PAINT with a session open, and one
    // that BeginPaint opened and EndPaint did not is closed.
    void paint(QPaintEvent *event);
    // BeginPaint: 0 outside a paint session or when one is open. The
    // window gets WM_ERASEBKGND when the background is to be erased;
    // ps.fErase tells it that it did not erase.
    HDC begin(PAINTSTRUCT &ps);
    // EndPaint: shows what was painted.
    void end();
    // Asks for a paint of a rectangle in device pixels (the whole widget
    // for none), with the background erased or not.
    void invalidate(const RECT *rect, bool erase);
    // The next paint erases (the widget changed size).
    void eraseNext() { eraseNext_ = true; }
    // What DefWindowProc does for the window with WM_PAINT (a paint that
    // paints nothing) and WM_ERASEBKGND (the brush fills the area);
    // nothing for any other message.
    std::optional<LRESULT> defaultMessage(UINT message, WPARAM wParam, HBRUSH background);

  private:
    QWidget *widget_;
    Window &window_;
    // Erase at the next paint unless only InvalidateRect(..., FALSE) asked
    // for it.
    bool eraseNext_ = true;
    QRegion noErase_;
    QImage surface_;
    struct Session {
        QRegion region;
        bool erase = true;
        std::unique_ptr<QPainter> painter;
        HDC hdc = 0;
    };
    Session *session_ = nullptr;
};

} // namespace win16::user
