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

#include <functional>
#include <memory>

class QPaintEvent;
class QWidget;

namespace win16::user {

class PaintSurface {
  public:
    explicit PaintSurface(QWidget *widget) : widget_(widget) {}

    // The widget's size in device pixels: the program paints and measures
    // it as a device of its own, whatever Qt's scale factor.
    QSize deviceSize() const;
    // A paint event: calls paint (the program's WM_PAINT) with a session
    // open, and closes one that BeginPaint opened and EndPaint did not.
    void paint(QPaintEvent *event, const std::function<void()> &paint);
    // BeginPaint: 0 outside a paint session or when one is open. erase
    // (the program's WM_ERASEBKGND) is asked when the background is to
    // be erased; ps.fErase tells the program it did not.
    HDC begin(PAINTSTRUCT &ps, const std::function<bool(HDC)> &erase);
    // EndPaint: shows what was painted.
    void end();
    // Asks for a paint of a rectangle in device pixels (the whole widget
    // for none), with the background erased or not.
    void invalidate(const RECT *rect, bool erase);
    // The next paint erases (the widget changed size).
    void eraseNext() { eraseNext_ = true; }

  private:
    QWidget *widget_;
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

// WM_ERASEBKGND as the platform answers it: the whole area of `size`
// filled with the brush; false when there is no brush to fill with or the
// DC is not one the window system made.
bool eraseWithBrush(HDC hdc, HBRUSH brush, QSize size);

} // namespace win16::user
