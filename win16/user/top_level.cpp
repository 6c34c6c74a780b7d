#include "win16/user/top_level.h"

#include "win16/user/window.h"

#include <QGuiApplication>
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

} // namespace win16::user
