// A window of a registered class: a Qt top-level widget (the frame) with the
// class menu's bar and a client widget. The client forwards Qt's events as
// messages: paint events call the procedure with WM_PAINT at once, key
// presses and releases are posted, a close request (close box, window
// manager) is posted as WM_SYSCOMMAND SC_CLOSE unless the window is
// disabled.
#pragma once

#define WIN16_GATE user
#include "win16/module_gate.h"

#include "win16/user/paint_surface.h"
#include "win16/user/window.h"
#include "win16/user/window_class.h"

#include <QTimer>

#include <memory>

class QPaintEvent;

namespace win16::user {

class OverlappedWindow : public Window {
  public:
    OverlappedWindow(const WindowClass &windowClass, DWORD style, const QString &title);

    LRESULT deliver(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT defaultProcedure(UINT message, WPARAM wParam, LPARAM lParam) override;
    QWidget *keyTarget() const override;

    const WNDCLASS &windowClass() const { return class_; }
    QWidget *client() const { return client_; }
    HMENU menu() const { return menu_; }
    void setMenu(HMENU hmenu);

    // The client area in device pixels: the program paints and measures it
    // as a device of its own, whatever Qt's scale factor.
    QSize clientDeviceSize() const { return surface_->deviceSize(); }
    // What the program paints in the client area.
    PaintSurface *paintSurface() const override { return surface_.get(); }
    void resized();
    void keyEvent(QKeyEvent *event);
    void focusChanged(bool in);

    // Where the frame goes when the window is neither maximised nor
    // minimised, in the screen's coordinates: the place CreateWindow asked
    // for, then wherever the user moves and sizes the window.
    void setNormalFrame(const QRect &frame) { normalFrame_ = frame; }
    // What the program paints in the client area, for screen readers.
    const QString &pictureName() const { return pictureName_; }
    void setPictureName(const QString &name);
    // A restore (from maximised or minimised) puts the frame back at its
    // normal place, within the work area of the window's screen.
    void stateChanged(Qt::WindowStates before);
    // Brings back the dialogs of the window that a window manager left
    // minimised.
    void restoreOwned();
    void frameMoved();
    void place();
    QRect placedClient() const;
    void settled();

  protected:
    void attached() override;

  private:
    WNDCLASS class_;
    QWidget *client_ = nullptr;
    HMENU menu_ = 0;
    // What the program has painted in the client area.
    std::unique_ptr<PaintSurface> surface_;
    QRect normalFrame_;
    QString pictureName_;
    // The frame a restore asked for, until the window is there.
    QRect placing_;
    int placingSteps_ = 0;
    std::unique_ptr<QTimer> settle_;
};

} // namespace win16::user
