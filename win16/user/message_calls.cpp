// The message calls: the queue (GetMessage, PeekMessage, PostMessage,
// PostQuitMessage), delivery (SendMessage, DispatchMessage), key
// translation and the default window procedure.
#include "win16/profile/profile_file.h"
#include "win16/user/activity.h"
#include "win16/user/key_state.h"
#include "win16/user/menu.h"
#include "win16/user/message_queue.h"
#include "win16/user/top_level.h"
#include "win16/user/window.h"

#include <QCoreApplication>

using namespace win16::user;

BOOL GetMessage(MSG *lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax) {
    MSG msg{};
    for (;;) {
        releaseParked();
        if (takeFromQueue(msg, hWnd, wMsgFilterMin, wMsgFilterMax, true)) {
            if (routeKeyToMenu(msg)) continue;
            break;
        }
        if (quitPosted()) {
            // The program has ended: every later call returns at once.
            msg = MSG{};
            msg.message = WM_QUIT;
            break;
        }
        waitForInput();
    }
    if (lpMsg) *lpMsg = msg;
    // The message loop ends: what the program wrote to its profile on the
    // way out goes to disk.
    if (msg.message == WM_QUIT) win16::profile::commitWrites();
    return msg.message == WM_QUIT ? FALSE : TRUE;
}

BOOL PeekMessage(MSG *lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg) {
    releaseParked();
    MSG msg{};
    bool remove = wRemoveMsg & PM_REMOVE;
    for (int pass = 0; pass < 2; ++pass) {
        while (takeFromQueue(msg, hWnd, wMsgFilterMin, wMsgFilterMax, remove)) {
            if (remove && routeKeyToMenu(msg)) continue;
            if (lpMsg) *lpMsg = msg;
            return TRUE;
        }
        // Nothing queued: let Qt deliver what input is waiting, once.
        if (pass == 0) {
            InputDelivery delivery;
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
    }
    return FALSE;
}

BOOL PostMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    if (hWnd && !findWindow(hWnd)) return FALSE;
    postToQueue(hWnd, Msg, wParam, lParam);
    return TRUE;
}

LRESULT SendMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    Window *w = findWindow(hWnd);
    if (!w) return 0;
    return w->deliver(Msg, wParam, lParam);
}

void PostQuitMessage(int16_t nExitCode) {
    postQuit(nExitCode);
}

BOOL TranslateMessage(const MSG *lpMsg) {
    if (!lpMsg) return FALSE;
    QChar c = characterOf(*lpMsg);
    if (c.isNull()) return FALSE;
    UINT message = lpMsg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    // The character follows its key at once, ahead of what was posted since.
    postToQueueFront(lpMsg->hwnd, message, c.unicode() & 0xFF, lpMsg->lParam);
    return TRUE;
}

LRESULT DispatchMessage(const MSG *lpMsg) {
    if (!lpMsg || !lpMsg->hwnd) return 0;
    return SendMessage(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}

LRESULT DefWindowProc(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    Window *w = findWindow(hWnd);
    if (!w) return 0;
    return w->defaultProcedure(Msg, wParam, lParam);
}
