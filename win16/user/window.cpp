/*
 * Keeps every window of the layer in one handle table and implements what all kinds share: tagging
 * widgets with their handle so a Qt object can be traced back to its window, the default close
 * chain, forwarding of painting to a paint surface, and taking windows out of the table. A window
 * is tagged twice, by setWidget before it has a handle and again by addWindow once it has one.
 * destroyWindow sends WM_DESTROY to owned windows, then the window, then its controls, and
 * forgetWindow removes silently; both hand the removed objects to park.
 */
#include "win16/user/window.h"

#include "win16/handle_table.h"
#include "win16/kernel/process_end.h"
#include "win16/user/session.h"
#include "win16/user/activity.h"
#include "win16/user/paint_surface.h"

#include <QCoreApplication>
#include <QVariant>

#include <vector>

namespace win16::user {
namespace {
// Name of the Qt dynamic property that holds a widget's handle: tag writes it and windowOfWidget
// reads it.
const char kHandleProperty[] = "win16_hwnd";

HandleTable<Window> &windows() {
    static HandleTable<Window> table(0x4000);
    return table;
}
} // namespace

Window::~Window() {
    // Only a widget the window owns is deleted, and only while a Qt application exists; the
    // QPointer reads null if Qt has already deleted the widget, for instance with a parent.
    if (ownsWidget_ && widget_ && QCoreApplication::instance()) delete widget_.data();
}

// Before addWindow the handle is still 0, so the widget is tagged with 0 here and tagged again by
// addWindow once the handle is known.
void Window::setWidget(QWidget *widget, bool owned) {
    widget_ = widget;
    ownsWidget_ = owned;
    tag(widget);
}

void Window::tag(QWidget *widget) const {
    if (widget) widget->setProperty(kHandleProperty, QVariant::fromValue<uint>(handle_));
}

// The close chain: Alt+F4 is sent on as SC_CLOSE, SC_CLOSE as WM_CLOSE, and WM_CLOSE destroys the
// window, so a procedure that handles a step itself instead of passing it here stops the chain
// there.
LRESULT Window::defaultProcedure(UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_CLOSE:
        destroyWindow(handle_);
        return 0;
    case WM_SYSCOMMAND:
        // The low four bits of the command are masked off before the comparison with SC_CLOSE.
        if ((wParam & 0xFFF0) == SC_CLOSE) SendMessage(handle_, WM_CLOSE, 0, 0);
        return 0;
    case WM_SYSKEYDOWN:
        if (wParam == VK_F4) SendMessage(handle_, WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_ENDSESSION:
        // The session ends: the window goes as DestroyWindow has it.
        if (wParam) destroyWindow(handle_);
        return 0;
    default:
        return 0;
    }
}

// ps is cleared first, so a window with no paint surface hands back an empty PAINTSTRUCT along
// with the 0 DC.
HDC Window::beginPaint(PAINTSTRUCT &ps) {
    ps = PAINTSTRUCT{};
    PaintSurface *surface = paintSurface();
    return surface ? surface->begin(ps) : 0;
}

void Window::endPaint() {
    if (PaintSurface *surface = paintSurface()) surface->end();
}

void Window::invalidate(const RECT *rect, bool erase) {
    // Without a surface the whole widget is scheduled for repainting, and rect and erase are not
    // used.
    if (PaintSurface *surface = paintSurface())
        surface->invalidate(rect, erase);
    else if (widget_)
        widget_->update();
}

QSize Window::clientSize() const {
    if (PaintSurface *surface = paintSurface()) return surface->deviceSize();
    return widget_ ? widget_->size() : QSize();
}

// The handle is set before the second tag and before attached, so both see the real value; when
// the table gives 0, attached is never called.
HWND addWindow(std::unique_ptr<Window> window) {
    // Once there are windows, the end of the process closes them.
    kernel::atProcessEnd(endSession);
    Window *w = window.get();
    HWND hwnd = windows().add(std::move(window));
    if (!hwnd) return 0;
    w->handle_ = hwnd;
    w->tag(w->widget_);
    w->attached();
    return hwnd;
}

Window *findWindow(HWND hwnd) {
    return windows().get(hwnd);
}

void forEachWindow(const std::function<void(Window &)> &f) {
    // Collect first: f may create or destroy windows.
    std::vector<HWND> handles;
    windows().forEach([&](uint16_t h, Window &) { handles.push_back(h); });
    // A window destroyed by an earlier call of f is skipped, since findWindow no longer finds its
    // handle.
    for (HWND h : handles)
        if (Window *w = findWindow(h)) f(*w);
}

// Walks up the parents to the first tagged object, but stops at the first top-level widget; a
// label inside a control's widget, for example, gives the control's handle.
HWND windowOfWidget(const QObject *object) {
    for (; object; object = object->parent()) {
        QVariant v = object->property(kHandleProperty);
        if (v.isValid()) {
            HWND hwnd = static_cast<HWND>(v.toUInt());
            // A tag whose window is gone gives 0 rather than trying the ancestors above it.
            if (findWindow(hwnd)) return hwnd;
            return 0;
        }
        if (object->isWidgetType() && static_cast<const QWidget *>(object)->isWindow()) break;
    }
    return 0;
}

// Only controls are climbed, through their owner dialog; a dialog or overlapped window is returned
// itself even when it has an owner.
HWND topLevelOf(HWND hwnd) {
    Window *w = findWindow(hwnd);
    while (w && w->kind() == Window::Kind::Control)
        w = findWindow(w->owner());
    return w ? w->handle() : 0;
}

BOOL destroyWindow(HWND hwnd) {
    Window *w = findWindow(hwnd);
    // The destroying flag makes a second call for the same window, from a WM_DESTROY handler or
    // from an owner's pass, return FALSE.
    if (!w || w->destroying_) return FALSE;
    Activity activity;
    w->destroying_ = true;

    // The windows it owns go first, then the window itself is hidden and
    // told while it still exists, then its controls.
    std::vector<HWND> owned, controls;
    forEachWindow([&](Window &other) {
        // Owned top-level windows and controls share the owner field; their kind decides which
        // list they go to.
        if (other.owner() != hwnd || other.handle() == hwnd) return;
        (other.kind() == Window::Kind::Control ? controls : owned).push_back(other.handle());
    });
    for (HWND h : owned)
        destroyWindow(h);
    // Controls are not hidden, since their widgets belong to the parent's widget.
    if (w->widget_ && w->kind() != Window::Kind::Control) w->widget_->hide();
    w->deliver(WM_DESTROY, 0, 0);
    // Each control is marked destroying before its WM_DESTROY; one already destroyed by the
    // window's handler is skipped.
    for (HWND h : controls) {
        if (Window *c = findWindow(h)) {
            c->destroying_ = true;
            c->deliver(WM_DESTROY, 0, 0);
            park(windows().remove(h));
        }
    }
    park(windows().remove(hwnd));
    return TRUE;
}

// Unlike destroyWindow, nothing is delivered and nothing is hidden, and windows it owns other than
// controls stay in the table.
void forgetWindow(HWND hwnd) {
    std::vector<HWND> controls;
    forEachWindow([&](Window &other) {
        if (other.owner() == hwnd && other.kind() == Window::Kind::Control)
            controls.push_back(other.handle());
    });
    for (HWND h : controls)
        park(windows().remove(h));
    park(windows().remove(hwnd));
}

} // namespace win16::user
