// The window calls: CreateWindow and the calls on a window's state, size,
// painting and focus.
#include "win16/user/accessibility.h"
#include "win16/user/activity.h"
#include "win16/user/class_control.h"
#include "win16/user/dialog.h"
#include "win16/user/input_filter.h"
#include "win16/user/menu.h"
#include "win16/user/overlapped_window.h"
#include "win16/user/top_level.h"
#include "win16/user/window_class.h"

#include <QApplication>
#include <QScreen>
#include <QWindow>

using namespace win16::user;

namespace {
// A coordinate or size equal to this asks for a default, which CreateWindow takes from the primary
// screen.
constexpr int16_t kUseDefault = static_cast<int16_t>(0x8000);

// The widget that takes the keyboard focus for a window; nullptr for an unknown window.
QWidget *focusWidgetOf(Window *w) {
    if (!w) return nullptr;
    return w->keyTarget();
}
} // namespace

// Gives 0 when the class is unknown, there is no Qt application, the table refuses the window, or
// WM_CREATE fails. The window is in the table before WM_CREATE, so its procedure can already use
// the handle.
HWND CreateWindow(LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int16_t x, int16_t y,
                  int16_t nWidth, int16_t nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE,
                  void *) {
    const WindowClass *windowClass = findClass(lpClassName);
    if (!windowClass || !QGuiApplication::instance()) return 0;
    installInputFilter();
    installAccessibility();
    Activity activity;

    auto window = std::make_unique<OverlappedWindow>(
        *windowClass, dwStyle, QString::fromLocal8Bit(lpWindowName ? lpWindowName : ""));
    OverlappedWindow *w = window.get();
    // hWndParent is kept only as the owner, so destroying it destroys this window first.
    w->setOwner(hWndParent);
    HWND hwnd = addWindow(std::move(window));
    if (!hwnd) return 0;

    // A menu passed in wins; otherwise the class menu is loaded, a "#N" name by its number: "#12"
    // loads MAKEINTRESOURCE(12).
    if (!hMenu && !windowClass->menuName.empty()) {
        const std::string &name = windowClass->menuName;
        hMenu = name[0] == '#' ? loadMenu(MAKEINTRESOURCE(std::stoi(name.substr(1))))
                               : loadMenu(name.c_str());
    }
    if (hMenu) w->setMenu(hMenu);

    // The size asked for is the whole window's, its frame included, as far
    // as the window system tells the frame before the window is shown.
    QWidget *frame = w->widget();
    QRect screen = QGuiApplication::primaryScreen()->geometry();
    // A default size is three quarters of the screen and a default position an eighth in: on
    // 1920x1080 that is 1440x810 at (240,135).
    int width = nWidth == kUseDefault ? screen.width() * 3 / 4 : nWidth;
    int height = nHeight == kUseDefault ? screen.height() * 3 / 4 : nHeight;
    // winId creates the native window so its frame can be asked for before it is shown; margins of
    // zero give the client the whole size.
    frame->winId();
    QMargins margins = frame->windowHandle() ? frame->windowHandle()->frameMargins() : QMargins();
    // The client gets what the frame leaves, at least 1x1: 400x300 with 4-pixel sides, a 24-pixel
    // top and a 4-pixel bottom gives 392x272.
    frame->resize(std::max(width - margins.left() - margins.right(), 1),
                  std::max(height - margins.top() - margins.bottom(), 1));
    const QPoint at(x == kUseDefault ? screen.width() / 8 : x,
                    y == kUseDefault ? screen.height() / 8 : y);
    frame->move(at);
    // The place and size asked for, frame included, are kept as the normal frame.
    w->setNormalFrame(QRect(at, QSize(width, height)));

    // -1 from WM_CREATE fails the creation, and the window is destroyed, so it also gets
    // WM_DESTROY.
    if (w->deliver(WM_CREATE, 0, 0) == -1) {
        DestroyWindow(hwnd);
        return 0;
    }
    if (!findWindow(hwnd)) return 0; // destroyed while it was being created
    if (dwStyle & WS_VISIBLE) ShowWindow(hwnd, SW_SHOW);
    return hwnd;
}

// Returns whether the widget was visible before the call, not whether the call did anything.
BOOL ShowWindow(HWND hWnd, int16_t nCmdShow) {
    Window *w = findWindow(hWnd);
    if (!w || !w->widget()) return FALSE;
    QWidget *widget = w->widget();
    BOOL wasVisible = widget->isVisible() ? TRUE : FALSE;
    // Controls have no minimised or maximised state; every command but SW_HIDE only shows them.
    bool topLevel = w->kind() != Window::Kind::Control;
    switch (nCmdShow) {
    case SW_HIDE:
        widget->hide();
        return wasVisible;
    // The minimising commands return here and so never bring the window to the front.
    case SW_SHOWMINIMIZED:
    case 6: // SW_MINIMIZE
    case 7: // SW_SHOWMINNOACTIVE
        topLevel ? widget->showMinimized() : widget->show();
        return wasVisible;
    case SW_SHOWMAXIMIZED:
        topLevel ? widget->showMaximized() : widget->show();
        break;
    case SW_SHOWNORMAL:
    case 4: // SW_SHOWNOACTIVATE
    case 9: // SW_RESTORE
        topLevel ? widget->showNormal() : widget->show();
        break;
    default:
        widget->show();
        break;
    }
    // Commands 4 and 8 leave activation alone; every other shown top-level window is raised,
    // activated, and gives its key target the focus when no widget in it has the focus.
    if (topLevel && nCmdShow != 4 && nCmdShow != 8) {
        bringToFront(widget);
        if (QWidget *focus = focusWidgetOf(w); focus && !widget->focusWidget()) focus->setFocus();
    }
    return wasVisible;
}

void UpdateWindow(HWND hWnd) {
    auto *w = findWindowAs<OverlappedWindow>(hWnd);
    // Does nothing for a hidden window or a handle that is not an overlapped window.
    if (!w || !w->widget()->isVisible()) return;
    // A window just shown is painted once the window system has exposed
    // it: let that happen now, without taking any input.
    QWindow *window = w->widget()->windowHandle();
    // At most ten rounds of events that exclude user input, so the wait is bounded and no key or
    // click reaches the program inside this call; the client is repainted afterwards, exposed or
    // not.
    for (int i = 0; i < 10 && window && !window->isExposed(); ++i)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    w->client()->repaint();
}

BOOL DestroyWindow(HWND hWnd) {
    return destroyWindow(hWnd);
}

// The window's own state, whether or not the window it is in is disabled.
BOOL IsWindowEnabled(HWND hWnd) {
    Window *w = findWindow(hWnd);
    // WA_ForceDisabled is set only when the widget itself is disabled, while isEnabled also turns
    // false when an ancestor is disabled.
    return w && w->widget() && !w->widget()->testAttribute(Qt::WA_ForceDisabled) ? TRUE : FALSE;
}

BOOL EnableWindow(HWND hWnd, BOOL bEnable) {
    Window *w = findWindow(hWnd);
    if (!w || !w->widget()) return FALSE;
    BOOL wasDisabled = w->widget()->isEnabled() ? FALSE : TRUE;
    // Without a change there is no WM_ENABLE and no kept close request is posted.
    if (static_cast<bool>(bEnable) == !wasDisabled) return wasDisabled;
    w->widget()->setEnabled(bEnable != 0);
    // A control enabled again is reported to its dialog before WM_ENABLE is delivered.
    if (auto *control = dynamic_cast<Control *>(w); control && bEnable)
        if (auto *dialog = findWindowAs<Dialog>(control->owner())) dialog->controlEnabled(control);
    w->deliver(WM_ENABLE, bEnable ? 1 : 0, 0);
    // A close request kept while the window was disabled is posted only after WM_ENABLE.
    if (bEnable) windowEnabled(hWnd);
    return wasDisabled;
}

void GetClientRect(HWND hWnd, RECT *lpRect) {
    if (!lpRect) return;
    *lpRect = RECT{0, 0, 0, 0};
    Window *w = findWindow(hWnd);
    if (!w || !w->widget()) return;
    QSize size = w->clientSize();
    // A dialog's client area is inside the caption it may draw itself.
    if (auto *d = dynamic_cast<Dialog *>(w)) size = d->surface()->size();
    lpRect->right = static_cast<int16_t>(size.width());
    lpRect->bottom = static_cast<int16_t>(size.height());
}

void InvalidateRect(HWND hWnd, const RECT *lpRect, BOOL bErase) {
    if (Window *w = findWindow(hWnd); w && w->widget()) w->invalidate(lpRect, bErase != 0);
}

HDC BeginPaint(HWND hWnd, PAINTSTRUCT *lpPaint) {
    Window *w = findWindow(hWnd);
    // lpPaint is always written, with an empty struct for an unknown handle, which gives a 0 DC.
    PAINTSTRUCT ps{};
    HDC hdc = w ? w->beginPaint(ps) : 0;
    if (lpPaint) *lpPaint = ps;
    return hdc;
}

// The PAINTSTRUCT is not read; the window's surface ends the paint it began.
void EndPaint(HWND hWnd, const PAINTSTRUCT *) {
    if (Window *w = findWindow(hWnd)) w->endPaint();
}

// Only the screen's width and height are answered, from the primary screen's whole geometry; any
// other index, or no application, gives 0.
int16_t GetSystemMetrics(int16_t nIndex) {
    QScreen *screen = QGuiApplication::instance() ? QGuiApplication::primaryScreen() : nullptr;
    if (!screen) return 0;
    switch (nIndex) {
    case SM_CXSCREEN:
        return static_cast<int16_t>(screen->geometry().width());
    case SM_CYSCREEN:
        return static_cast<int16_t>(screen->geometry().height());
    default:
        return 0;
    }
}

// Only overlapped windows carry a menu; dialogs and controls give 0.
HMENU GetMenu(HWND hWnd) {
    auto *w = findWindowAs<OverlappedWindow>(hWnd);
    return w ? w->menu() : 0;
}

// Applies to an overlapped window or to a control of the program's own class; other handles are
// ignored.
void SetPictureName(HWND hWnd, LPCSTR lpszName) {
    const QString name = QString::fromLocal8Bit(lpszName ? lpszName : "");
    if (auto *w = findWindowAs<OverlappedWindow>(hWnd))
        w->setPictureName(name);
    else if (auto *c = findWindowAs<ClassControl>(hWnd))
        c->setPictureName(name);
}

// Returns the window that had the focus before, taken from Qt's focus widget or, when the
// application has none, from the target's top-level widget.
HWND SetFocus(HWND hWnd) {
    Window *w = findWindow(hWnd);
    QWidget *target = focusWidgetOf(w);
    QWidget *current = QApplication::focusWidget();
    if (!current && target) current = target->window()->focusWidget();
    HWND before = current ? windowOfWidget(current) : 0;
    // An unknown handle, or one without a key target, moves nothing.
    if (!target) return before;
    // A greyed control of a dialog can hold the focus, though it takes no
    // keys: the dialog keeps it for Qt.
    if (auto *control = dynamic_cast<Control *>(w); control && !target->isEnabled()) {
        if (auto *dialog = findWindowAs<Dialog>(control->owner())) {
            if (Control *was = dialog->focusedControl()) before = was->handle();
            // The focus is left to the dialog instead of Qt, and the control the dialog had
            // focused before is returned.
            dialog->parkFocus(control);
        }
        return before;
    }
    auto *control = dynamic_cast<Control *>(w);
    Dialog *dialog = control ? findWindowAs<Dialog>(control->owner()) : nullptr;
    // Any parked focus is undone first, and the top-level widget is activated if it is not active,
    // before Qt's focus moves.
    if (dialog) dialog->unparkFocus();
    if (QWidget *top = target->window(); !top->isActiveWindow()) top->activateWindow();
    target->setFocus(Qt::OtherFocusReason);
    // The dialog is told only after Qt has moved the focus.
    if (dialog) dialog->focusMoved();
    return before;
}
