/*
 * A single static flag records that an end was asked. requestSessionEnd posts WM_ENDSESSION to the
 * live overlapped windows and endSessionNow sends it to them. endSession tears down windows,
 * menus, classes, the queue and input state, then clears the flag.
 */
#include "win16/user/session.h"

#include "win16/user/activity.h"
#include "win16/user/key_state.h"
#include "win16/user/menu.h"
#include "win16/user/message_queue.h"
#include "win16/user/top_level.h"
#include "win16/user/window.h"
#include "win16/user/window_class.h"

#include <QCoreApplication>

#include <vector>

namespace win16::user {
namespace {
bool &endRequested() {
    static bool requested = false;
    return requested;
}

// Handles are gathered first, so messages whose default procedure destroys windows are not
// delivered while forEachWindow walks them.
std::vector<HWND> topLevelWindows() {
    std::vector<HWND> all;
    forEachWindow([&](Window &w) {
        if (w.kind() == Window::Kind::Overlapped && !w.destroying()) all.push_back(w.handle());
    });
    return all;
}
} // namespace

void requestSessionEnd() {
    if (endRequested()) return;
    endRequested() = true;
    for (HWND h : topLevelWindows())
        postToQueue(h, WM_ENDSESSION, TRUE, 0);
}

bool sessionEndRequested() {
    return endRequested();
}

void endSessionNow() {
    endRequested() = true;
    for (HWND h : topLevelWindows())
        SendMessage(h, WM_ENDSESSION, TRUE, 0);
}

void endSession() {
    std::vector<HWND> all;
    forEachWindow([&](Window &w) {
        if (w.kind() != Window::Kind::Control) all.push_back(w.handle());
    });
    // Widgets are hidden before any window is forgotten; each handle is looked up again and
    // skipped if it is gone.
    for (HWND h : all)
        if (Window *w = findWindow(h); w && w->widget()) w->widget()->hide();
    for (HWND h : all)
        forgetWindow(h);
    destroyAllMenus();
    unregisterAllClasses();
    clearQueue();
    releaseAllKeys();
    releaseParked();
    forgetHeldInput();
    // Cleared so that a later requestSessionEnd posts again.
    endRequested() = false;
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

} // namespace win16::user
