/*
 * Dialog controls of a class the program registered: each message goes to that class's window
 * procedure, and painting goes through a PaintSurface the control owns. The ClassWidget finds its
 * ClassControl through the window that owns the widget and hands each paint event to that surface.
 * The procedure's WM_PAINT handling therefore does all the drawing. Default handling asks the
 * surface first, with the class's background brush, and only then falls back to Control's.
 */
#include "win16/user/class_control.h"

#include "win16/user/activity.h"

#include <QAccessible>
#include <QPaintEvent>
#include <QWidget>

namespace win16::user {
namespace {

class ClassWidget : public QWidget {
  public:
    explicit ClassWidget(QWidget *parent) : QWidget(parent) {
        // Qt neither fills nor clears the area before the paint event, so the procedure's painting
        // must cover it.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

  protected:
    void paintEvent(QPaintEvent *event) override {
        // When no ClassControl is found for this widget, the paint event is dropped and nothing is
        // drawn.
        if (auto *c = findWindowAs<ClassControl>(windowOfWidget(this)))
            c->paintSurface()->paint(event);
    }
};

} // namespace

ClassControl::ClassControl(HWND dialog, const rc::ControlTemplate &control, QWidget *widget,
                           const WindowClass &windowClass)
    : Control(dialog, control, widget), class_(windowClass.wc),
      surface_(std::make_unique<PaintSurface>(widget, *this)) {}

QWidget *ClassControl::makeWidget(QWidget *parent) {
    return new ClassWidget(parent);
}

LRESULT ClassControl::deliver(UINT message, WPARAM wParam, LPARAM lParam) {
    Activity activity;
    return class_.lpfnWndProc(handle(), message, wParam, lParam);
}

LRESULT ClassControl::defaultProcedure(UINT message, WPARAM wParam, LPARAM lParam) {
    // The surface answers the messages it handles itself, given the class's background brush; any
    // other message falls through to the plain control handling.
    if (auto answer = surface_->defaultMessage(message, wParam, class_.hbrBackground))
        return *answer;
    return Control::defaultProcedure(message, wParam, lParam);
}

void ClassControl::setPictureName(const QString &name) {
    // An unchanged name sends no accessibility event.
    if (name == pictureName_) return;
    pictureName_ = name;
    QAccessibleEvent event(widget(), QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

} // namespace win16::user
