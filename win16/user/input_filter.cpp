#include "win16/user/input_filter.h"

#include "win16/user/activity.h"
#include "win16/user/key_state.h"
#include "win16/user/menu.h"
#include "win16/user/message_queue.h"
#include "win16/user/window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

namespace win16::user {
namespace {

class InputFilter : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            if (replayingKey()) return false;
            noteKeyEvent(*static_cast<QKeyEvent *>(event));
            return takeKey(watched, static_cast<QKeyEvent *>(event));
        case QEvent::ShortcutOverride:
            if (replayingKey()) return false;
            return overrideShortcut(watched, static_cast<QKeyEvent *>(event));
        case QEvent::ApplicationDeactivate:
            releaseAllKeys();
            return false;
        default:
            return false;
        }
    }

  private:
    // Keys for dialogs and their controls that the dialog manager handles
    // go to the queue; so does any key typed while keys of the same dialog
    // still wait there, so that keys keep the order they were typed in
    // (a Tab and the key after it). Every other key stays with Qt.
    static bool takeKey(QObject *watched, QKeyEvent *event) {
        if (qobject_cast<QMenu *>(watched) || qobject_cast<QMenuBar *>(watched)) return false;
        HWND hwnd = windowOfWidget(watched);
        Window *w = findWindow(hwnd);
        if (!w || w->kind() == Window::Kind::Overlapped) return false;
        MSG waiting;
        if (!w->takesKey(*event) &&
            !takeFromQueue(waiting, topLevelOf(hwnd), WM_KEYDOWN, WM_SYSCHAR, false))
            return false;
        Activity activity;
        if (event->type() == QEvent::KeyPress || !event->isAutoRepeat())
            postKeyMessage(hwnd, *event);
        return true;
    }

    // In dialogs, Alt and a letter is a mnemonic of the dialog manager's,
    // not a shortcut of Qt's buttons.
    static bool overrideShortcut(QObject *watched, QKeyEvent *event) {
        // A key a menu item only shows stays a key.
        if (isKeyOnlyShown(*event)) {
            event->accept();
            return true;
        }
        HWND hwnd = windowOfWidget(watched);
        Window *w = findWindow(hwnd);
        if (!w || w->kind() == Window::Kind::Overlapped) return false;
        if (!w->takesKey(*event)) return false;
        event->accept();
        return true;
    }
};

} // namespace

void installInputFilter() {
    static QPointer<InputFilter> filter;
    if (filter || !QCoreApplication::instance()) return;
    filter = new InputFilter(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter);
}

} // namespace win16::user
