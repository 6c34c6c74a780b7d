#include "win16/user/top_level.h"

#include "win16/user/window.h"

#include <algorithm>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace win16::user {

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

} // namespace win16::user
