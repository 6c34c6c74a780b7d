#include "win16/user/top_level.h"

#include "win16/user/message_queue.h"
#include "win16/user/window.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace win16::user {
namespace {
struct HeldInput {
    bool waiting = false;     // held back by a wait, not yet delivered
    bool delivering = false;  // being delivered now
    std::vector<HWND> closes; // close requests a wait held back
    std::set<HWND> closeWhenEnabled;
};
HeldInput &heldInput() {
    static HeldInput held;
    return held;
}

// The shown, enabled top-level window that hwnd's disabled state waits on:
// the last one it owns, or the one that one waits on in turn.
HWND enabledPopupOf(HWND hwnd) {
    HWND found = 0;
    forEachWindow([&](Window &w) {
        if (w.owner() == hwnd && w.kind() != Window::Kind::Control && w.widget() &&
            w.widget()->isVisible() && !w.destroying())
            found = w.handle();
    });
    if (!found) return 0;
    Window *popup = findWindow(found);
    if (popup->widget()->isEnabled()) {
        HWND inner = enabledPopupOf(found);
        return inner ? inner : found;
    }
    return enabledPopupOf(found);
}
} // namespace

void bringToFront(QWidget *topLevel) {
    if (!topLevel) return;
    // The offscreen platform has no stacking to change.
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) topLevel->raise();
    topLevel->activateWindow();
}

void makeTransientFor(QWidget *topLevel, HWND owner) {
    Window *o = findWindow(owner);
    if (!topLevel || !o || !o->widget()) return;
    topLevel->winId();
    QWindow *ownerWindow = o->widget()->window()->windowHandle();
    if (QWindow *window = topLevel->windowHandle(); window && ownerWindow)
        window->setTransientParent(ownerWindow);
}

QRect screenAreaFor(HWND owner) {
    QScreen *screen = nullptr;
    if (Window *o = findWindow(owner); o && o->widget()) screen = o->widget()->window()->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QPoint keptOnScreen(const QPoint &at, const QSize &size, const QRect &area) {
    if (!area.isValid()) return at;
    return {
        std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - size.width())),
        std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() + 1 - size.height()))};
}

QRect restoredFrame(const QRect &normal, const QRect &area) {
    if (!area.isValid()) return normal;
    const QSize size = normal.size().boundedTo(area.size());
    return QRect(keptOnScreen(normal.topLeft(), size, area), size);
}

QMargins frameMarginsOf(const QWidget *topLevel) {
    // The window's own answer is asked afresh: the widget's is kept from
    // its last move, and a window manager may change the frame alone.
    const QWindow *window = topLevel->windowHandle();
    return window ? window->frameMargins() : QMargins();
}

void requestClose(HWND hwnd) {
    Window *w = findWindow(hwnd);
    if (!w || !w->widget()) return;
    if (w->widget()->isEnabled()) {
        postToQueue(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        return;
    }
    if (heldInput().delivering) heldInput().closeWhenEnabled.insert(hwnd);
    if (Window *popup = findWindow(enabledPopupOf(hwnd))) bringToFront(popup->widget());
}

void holdCloseRequest(HWND hwnd) {
    HeldInput &held = heldInput();
    if (std::find(held.closes.begin(), held.closes.end(), hwnd) == held.closes.end())
        held.closes.push_back(hwnd);
    held.waiting = true;
}

InputDelivery::InputDelivery() : held_(heldInput().waiting && !heldInput().delivering) {
    if (!held_) return;
    heldInput().waiting = false;
    heldInput().delivering = true;
    for (HWND hwnd : std::exchange(heldInput().closes, {}))
        requestClose(hwnd);
}

InputDelivery::~InputDelivery() {
    if (held_) heldInput().delivering = false;
}

void forgetHeldInput() {
    heldInput() = HeldInput{};
}

void windowEnabled(HWND hwnd) {
    if (heldInput().closeWhenEnabled.erase(hwnd) && findWindow(hwnd))
        postToQueue(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
}

} // namespace win16::user
