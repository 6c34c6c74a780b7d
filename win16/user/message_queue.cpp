/*
 * Keeps one process-wide queue of posted messages and a quit state, with the calls that fill it,
 * take from it and wait on Qt while it is empty. Posts stamp each message with time and cursor and
 * wake Qt's dispatcher so that a blocked wait returns. takeFromQueue scans from the front for the
 * first message matching the range and window, and reports the quit only when none matches.
 * waitForInput goes to its blocking wait only after each earlier step has left the queue empty.
 */
#include "win16/user/message_queue.h"
#include "win16/user/watch_points.h"

#include "win16/profile/profile_file.h"
#include "win16/user/activity.h"
#include "win16/user/menu.h"
#include "win16/user/top_level.h"
#include "win16/user/window.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QCursor>
#include <QElapsedTimer>

#include <deque>

namespace win16::user {
namespace {
// quitPending is set by postQuit; removing the quit clears it and sets quitTaken, so it is handed
// out once.
struct Queue {
    std::deque<MSG> messages;
    bool quitPending = false;
    bool quitTaken = false;
    int16_t quitCode = 0;
};
Queue &q() {
    static Queue queue;
    return queue;
}

// A range of 0 to 0 takes every message.
bool inRange(UINT message, UINT first, UINT last) {
    if (first == 0 && last == 0) return true;
    return message >= first && message <= last;
}

// Walks from the target up through owners while each is a control, so a filter on a window also
// matches its controls' messages; the walk stops at the first window that is no control.
bool forWindow(HWND target, HWND filter) {
    if (!filter) return true;
    for (HWND h = target; h; h = findWindow(h) && findWindow(h)->kind() == Window::Kind::Control
                                     ? findWindow(h)->owner()
                                     : 0)
        if (h == filter) return true;
    return false;
}
} // namespace

DWORD messageTime() {
    // The clock starts on the first call, so times count from the first stamp.
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return static_cast<DWORD>(clock.elapsed());
}

namespace {
MSG makeMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG msg{};
    msg.hwnd = hwnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = messageTime();
    if (QCoreApplication::instance()) {
        QPoint p = QCursor::pos();
        msg.pt = POINT{static_cast<int16_t>(p.x()), static_cast<int16_t>(p.y())};
    }
    return msg;
}

void wake() {
    if (auto *dispatcher = QAbstractEventDispatcher::instance()) dispatcher->wakeUp();
}
} // namespace

DWORD postToQueue(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    q().messages.push_back(makeMessage(hwnd, message, wParam, lParam));
    wake();
    return q().messages.back().time;
}

void postToQueueFront(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    q().messages.push_front(makeMessage(hwnd, message, wParam, lParam));
    wake();
}

bool takeFromQueue(MSG &msg, HWND hwnd, UINT first, UINT last, bool remove) {
    Queue &queue = q();
    for (auto it = queue.messages.begin(); it != queue.messages.end(); ++it) {
        if (!inRange(it->message, first, last) || !forWindow(it->hwnd, hwnd)) continue;
        msg = *it;
        if (remove) queue.messages.erase(it);
        return true;
    }
    // Reached only when no posted message matches. Once the quit has been taken, msg is still
    // filled but false is returned.
    if ((queue.quitPending || queue.quitTaken) && inRange(WM_QUIT, first, last)) {
        msg = MSG{};
        msg.message = WM_QUIT;
        msg.wParam = static_cast<WPARAM>(queue.quitCode);
        msg.time = messageTime();
        if (remove && queue.quitPending) {
            queue.quitPending = false;
            queue.quitTaken = true;
            return true;
        }
        return queue.quitPending;
    }
    return false;
}

// A quit already taken does not count as queued.
bool queueEmpty() {
    return q().messages.empty() && !q().quitPending;
}

void postQuit(int16_t exitCode) {
    q().quitPending = true;
    q().quitCode = exitCode;
    wake();
}

bool quitPosted() {
    return q().quitPending || q().quitTaken;
}

void clearQueue() {
    Queue &queue = q();
    queue.messages.clear();
    queue.quitPending = queue.quitTaken = false;
    queue.quitCode = 0;
}

void waitForInput() {
    releaseParked();
    {
        InputDelivery delivery;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    releaseParked();
    // Each step may post messages: the menu idle, the idle hook, and then writing the profile and
    // blocking, only while the queue stays empty.
    if (!queueEmpty()) return;
    sendMenuIdle();
    if (!queueEmpty()) return;
    if (idleBeforeWaiting()) return;
    if (!queueEmpty()) return;
    // The profile writes made since the program last waited go to disk
    // together, before it waits again.
    win16::profile::commitWrites();
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

} // namespace win16::user
