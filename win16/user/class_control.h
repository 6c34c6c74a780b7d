// A dialog control of a class the program registered with RegisterClass,
// named by its class in the template: the dialog manager makes it a child
// window whose messages go to the class's window procedure. It paints as
// the main window's client area does (paint_surface.h): the procedure gets
// WM_PAINT and calls BeginPaint and EndPaint. It takes no focus, and a
// screen reader reads it as a picture named by SetPictureName.
#pragma once

#define WIN16_GATE user
#include "win16/module_gate.h"

#include "win16/user/control.h"
#include "win16/user/paint_surface.h"
#include "win16/user/window_class.h"

#include <memory>

namespace win16::user {

class ClassControl : public Control {
  public:
    // The control of one template entry of a registered class; its widget
    // (made by makeWidget) is a child of parent.
    ClassControl(HWND dialog, const rc::ControlTemplate &control, QWidget *widget,
                 const WindowClass &windowClass);
    static QWidget *makeWidget(QWidget *parent);

    LRESULT deliver(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT defaultProcedure(UINT message, WPARAM wParam, LPARAM lParam) override;

    PaintSurface *paintSurface() const override { return surface_.get(); }

    const QString &pictureName() const { return pictureName_; }
    void setPictureName(const QString &name);

  private:
    WNDCLASS class_;
    std::unique_ptr<PaintSurface> surface_;
    QString pictureName_;
};

} // namespace win16::user
