#include "win16/user/busy_input.h"

#include "win16/user/top_level.h"
#include "win16/user/window.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWindow>

#include <set>
#include <vector>

namespace win16::user {
namespace {

bool isModifier(int key) {
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
        return true;
    default:
        return false;
    }
}

// The window of the program a close request is for: a top-level window
// (Qt's window or its widget) in the layer's table.
HWND closedWindow(QObject *object) {
    QWidget *widget = nullptr;
    if (auto *window = qobject_cast<QWindow *>(object)) {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->windowHandle() == window) widget = w;
    } else if (object->isWidgetType() && static_cast<QWidget *>(object)->isWindow()) {
        widget = static_cast<QWidget *>(object);
    }
    return widget ? windowOfWidget(widget) : 0;
}

// Installed on the application with the first wait and left there: between
// waits it only keeps back the releases of what a wait refused.
class Refusal : public QObject {
  public:
    using QObject::QObject;
    int busy = 0;

  protected:
    bool eventFilter(QObject *object, QEvent *event) override {
        switch (event->type()) {
        case QEvent::ShortcutOverride:
            // No shortcut acts on the key: it comes as a key press, and is
            // refused there.
            if (!busy) return false;
            event->accept();
            return true;
        case QEvent::KeyPress: {
            if (!busy) return false;
            const auto *key = static_cast<QKeyEvent *>(event);
            keys_.insert(key->key());
            if (!isModifier(key->key()) && !key->isAutoRepeat()) MessageBeep(0);
            return true;
        }
        case QEvent::KeyRelease: {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (!keys_.count(key->key())) return false;
            if (!key->isAutoRepeat()) keys_.erase(key->key());
            return true;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (!busy) return false;
            buttons_ |= static_cast<QMouseEvent *>(event)->button();
            MessageBeep(0);
            return true;
        case QEvent::MouseButtonRelease: {
            const Qt::MouseButton button = static_cast<QMouseEvent *>(event)->button();
            if (!(buttons_ & button)) return false;
            buttons_ &= ~button;
            return true;
        }
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TabletPress:
        case QEvent::TouchBegin:
        case QEvent::InputMethod:
            return busy > 0;
        case QEvent::Close: {
            if (!busy) return false;
            const HWND hwnd = closedWindow(object);
            if (!hwnd) return false;
            holdCloseRequest(hwnd);
            return true;
        }
        default:
            return false;
        }
    }

  private:
    std::set<int> keys_;
    Qt::MouseButtons buttons_;
};

Refusal *refusal() {
    static QPointer<Refusal> filter;
    if (!filter && QCoreApplication::instance()) filter = new Refusal(QCoreApplication::instance());
    return filter;
}
} // namespace

BusyInput::BusyInput() {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    if (Refusal *filter = refusal()) {
        // Ahead of every other watch over the input: installed anew, it
        // is asked first.
        QCoreApplication::instance()->installEventFilter(filter);
        ++filter->busy;
    }
}

BusyInput::~BusyInput() {
    QGuiApplication::restoreOverrideCursor();
    if (Refusal *filter = refusal()) --filter->busy;
}

} // namespace win16::user
