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
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

  protected:
    void paintEvent(QPaintEvent *event) override {
        if (auto *c = findWindowAs<ClassControl>(windowOfWidget(this))) c->paint(event);
    }
};

} // namespace

ClassControl::ClassControl(HWND dialog, const rc::ControlTemplate &control, QWidget *widget,
                           const WindowClass &windowClass)
    : Control(dialog, control, widget), class_(windowClass.wc),
      surface_(std::make_unique<PaintSurface>(widget)) {}

QWidget *ClassControl::makeWidget(QWidget *parent) {
    return new ClassWidget(parent);
}

LRESULT ClassControl::deliver(UINT message, WPARAM wParam, LPARAM lParam) {
    Activity activity;
    return class_.lpfnWndProc(handle(), message, wParam, lParam);
}

LRESULT ClassControl::defaultProcedure(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(handle(), &ps);
        EndPaint(handle(), &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return eraseWithBrush(static_cast<HDC>(wParam), class_.hbrBackground, clientSize());
    default:
        return Control::defaultProcedure(message, wParam, lParam);
    }
}

void ClassControl::paint(QPaintEvent *event) {
    surface_->paint(event, [this] { deliver(WM_PAINT, 0, 0); });
}

HDC ClassControl::beginPaint(PAINTSTRUCT &ps) {
    return surface_->begin(ps, [this](HDC hdc) { return deliver(WM_ERASEBKGND, hdc, 0) != 0; });
}

void ClassControl::endPaint() {
    surface_->end();
}

void ClassControl::invalidate(const RECT *rect, bool erase) {
    surface_->invalidate(rect, erase);
}

void ClassControl::setPictureName(const QString &name) {
    if (name == pictureName_) return;
    pictureName_ = name;
    QAccessibleEvent event(widget(), QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

} // namespace win16::user
