/*
 * Lets tests look through the layer's windows. Each lookup finds the window behind a handle, of
 * the kind it needs, and gives nullptr or 0 when there is none. activeDialog walks all windows,
 * and resetForTests ends the session and clears all three watch hooks.
 */
#include "support/window_testing.h"

#include "win16/user/dialog.h"
#include "win16/user/menu.h"
#include "win16/user/overlapped_window.h"
#include "win16/user/session.h"

#include <QMenuBar>

namespace win16::user {

QWidget *widgetOf(HWND hwnd) {
    Window *w = findWindow(hwnd);
    return w ? w->widget() : nullptr;
}

QWidget *clientWidgetOf(HWND hwnd) {
    auto *w = findWindowAs<OverlappedWindow>(hwnd);
    return w ? w->client() : nullptr;
}

QMenuBar *menuBarOf(HWND hwnd) {
    auto *w = findWindowAs<OverlappedWindow>(hwnd);
    Menu *menu = w ? findMenuObject(w->menu()) : nullptr;
    return menu ? menu->bar() : nullptr;
}

HWND handleOfWidget(QWidget *widget) {
    return windowOfWidget(widget);
}

HWND activeDialog() {
    HWND last = 0;
    forEachWindow([&](Window &w) {
        auto *d = dynamic_cast<Dialog *>(&w);
        // Later matches overwrite earlier ones, so the result is the last dialog in
        // forEachWindow's order that is not ended, not being destroyed and visible.
        if (d && !d->ended() && !d->destroying() && d->surface()->isVisible()) last = d->handle();
    });
    return last;
}

bool windowExists(HWND hwnd) {
    return findWindow(hwnd) != nullptr;
}

int16_t controlIdOf(HWND control) {
    auto *c = findWindowAs<Control>(control);
    // A handle that is not a control gives 0.
    return c ? c->id() : 0;
}

HWND dialogFocus(HWND hDlg) {
    auto *d = findWindowAs<Dialog>(hDlg);
    Control *c = d ? d->focusedControl() : nullptr;
    return c ? c->handle() : 0;
}

void resetForTests() {
    endSession();
    setIdleHook({});
    setMessageBoxHook({});
    setDialogCaption(std::nullopt);
}

} // namespace win16::user
