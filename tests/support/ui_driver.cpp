/*
 * Lets a test act on the program's window layer as a user would. Steps keeps its queue in a shared
 * State and installs an idle hook that holds only a weak pointer to it. Each time one of the
 * layer's loops would wait, the hook calls State::idle, which runs or checks the front step; the
 * destructor removes the hook. Past the timeout, idle reports one failure and then, on every call,
 * ends the innermost dialog and posts a quit, so nested loops unwind one by one. The free
 * functions empty the queue, send synthetic Qt key and mouse events to widgets and read pixels
 * back from the screen.
 */
#include "ui_driver.h"

#include "test_application.h"

#include "support/window_testing.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <deque>

namespace ui {

struct Steps::State {
    struct Step {
        std::function<void()> run;
        std::function<bool()> until;
        std::string what;
    };
    // Each entry has either run or until set, never both: then() fills run, while waitFor() fills
    // until and what.
    std::deque<Step> steps;
    QElapsedTimer clock;
    int timeoutMs = 0;
    bool timedOut = false;
    QTimer ticker;

    // Returns true when it acted, so the calling loop looks at its queue again, and false to let
    // the loop wait.
    bool idle() {
        if (clock.elapsed() > timeoutMs) {
            // The failure is reported once, but every later call still ends a dialog and posts a
            // quit, so each nested loop in turn is closed.
            if (!timedOut) {
                timedOut = true;
                // A then() step has an empty what, so it is reported as "a step"; with no steps
                // left, the run was waiting for the program itself to end.
                std::string waiting = steps.empty()                ? "the program to end"
                                      : steps.front().what.empty() ? "a step"
                                                                   : steps.front().what;
                ADD_FAILURE() << "gave up after " << timeoutMs << " ms waiting for " << waiting;
            }
            // End whatever is open, innermost first, and the program.
            if (HWND dialog = win16::user::activeDialog()) EndDialog(dialog, IDCANCEL);
            PostQuitMessage(0);
            return true;
        }
        if (steps.empty()) return false;
        Step &step = steps.front();
        if (step.until) {
            // An unmet condition lets the loop wait; the ticker wakes it about every 10 ms so the
            // condition is tested again.
            if (!step.until()) return false;
            steps.pop_front();
            return true;
        }
        // The step is moved out and popped before it runs, because a step that opens a dialog
        // re-enters idle from that dialog's loop; otherwise that nested call would find this same
        // step at the front and run it again.
        auto run = std::move(step.run);
        steps.pop_front();
        run();
        return true;
    }
};

// The comma operator makes testApplication() run before the State and its QTimer are made.
Steps::Steps(int timeoutMs) : state_((testApplication(), std::make_shared<State>())) {
    state_->timeoutMs = timeoutMs;
    // The timeout counts from when the Steps object is made, not from when a loop first waits.
    state_->clock.start();
    // Wakes a loop that waits, so that conditions and the timeout are seen.
    state_->ticker.setInterval(10);
    state_->ticker.start();
    // The hook keeps a weak pointer so it does not keep the State alive; a copy of the hook still
    // running after the Steps is gone returns false.
    std::weak_ptr<State> weak = state_;
    win16::user::setIdleHook([weak] {
        auto state = weak.lock();
        return state && state->idle();
    });
}

Steps::~Steps() {
    win16::user::setIdleHook({});
}

Steps &Steps::then(std::function<void()> step) {
    state_->steps.push_back({std::move(step), {}, {}});
    return *this;
}

Steps &Steps::waitFor(std::function<bool()> condition, std::string what) {
    state_->steps.push_back({{}, std::move(condition), std::move(what)});
    return *this;
}

bool Steps::finished() const {
    return state_->steps.empty();
}
bool Steps::timedOut() const {
    return state_->timedOut;
}

void pump() {
    for (int round = 0; round < 10000; ++round) {
        QCoreApplication::processEvents();
        MSG msg;
        // With nothing to take, Qt gets another turn, since its events may post new messages; pump
        // returns only when the queue is still empty after that.
        if (!PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
            QCoreApplication::processEvents();
            if (!PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE)) return;
            continue;
        }
        // WM_QUIT is posted again with its code so that the loop it was meant for still sees it.
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int16_t>(msg.wParam));
            return;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    // Reached only after all 10000 rounds found work to do.
    ADD_FAILURE() << "the queue did not empty";
}

void pressKey(QWidget *widget, int qtKey, Qt::KeyboardModifiers modifiers, const QString &text) {
    QKeyEvent event(QEvent::KeyPress, qtKey, modifiers, text);
    QApplication::sendEvent(widget, &event);
}

void releaseKey(QWidget *widget, int qtKey, Qt::KeyboardModifiers modifiers) {
    QKeyEvent event(QEvent::KeyRelease, qtKey, modifiers);
    QApplication::sendEvent(widget, &event);
}

void typeKey(QWidget *widget, int qtKey, Qt::KeyboardModifiers modifiers, const QString &text) {
    pressKey(widget, qtKey, modifiers, text);
    releaseKey(widget, qtKey, modifiers);
}

void typeText(QWidget *widget, const QString &text) {
    for (QChar c : text) {
        // A letter goes as its upper-case code, which is the Qt key value, with the character
        // itself as text: 'a' sends key 0x41 with text "a".
        int key = c.isLetter() ? c.toUpper().unicode() : c.unicode();
        // The focus widget is looked up again for each character, since a typed key may move the
        // focus.
        QWidget *target =
            widget->window()->focusWidget() ? widget->window()->focusWidget() : widget;
        typeKey(target, key, Qt::NoModifier, QString(c));
    }
}

void click(HWND control) {
    QWidget *w = win16::user::widgetOf(control);
    ASSERT_NE(w, nullptr) << "no control " << control;
    // The press and release both happen at the control's centre; the release event carries no
    // buttons still held.
    QPointF at(w->width() / 2.0, w->height() / 2.0);
    QPointF global = w->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

QWidget *focusOf(HWND hwnd) {
    QWidget *w = win16::user::widgetOf(hwnd);
    if (!w) return nullptr;
    QWidget *focus = w->window()->focusWidget();
    return focus ? focus : w;
}

QImage grab(QWidget *widget) {
    QWidget *top = widget->window();
    // The widget's offset within its top-level window picks its rectangle out of a grab of that
    // window; RGB32 makes the pixels comparable as plain QRgb values.
    QPoint at = widget->mapTo(top, QPoint(0, 0));
    QPixmap pixels =
        top->screen()->grabWindow(top->winId(), at.x(), at.y(), widget->width(), widget->height());
    return pixels.toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace ui
