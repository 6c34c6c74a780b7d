// Driving the window system as a user would, from a test: steps that run
// when the program's loops wait for input, keys and clicks, and what the
// screen shows.
#pragma once

#include "win16/windows.h"

#include <QImage>
#include <Qt>

#include <functional>
#include <memory>
#include <string>

class QWidget;

namespace ui {

// Steps run one at a time, each when a loop of the layer (the main loop,
// a dialog's, a message box's) is about to wait with an empty queue: a
// step that opens a dialog gets the next step run inside that dialog's
// loop. A step made with waitFor() holds the sequence until its condition
// is true. While steps are installed a timer wakes the loops, and a run
// that is still waiting after the timeout is ended as a failure.
class Steps {
  public:
    explicit Steps(int timeoutMs = 20000);
    ~Steps();
    Steps(const Steps &) = delete;
    Steps &operator=(const Steps &) = delete;

    Steps &then(std::function<void()> step);
    Steps &waitFor(std::function<bool()> condition, std::string what);
    bool finished() const;
    // True once the timeout ended the run.
    bool timedOut() const;

  private:
    struct State;
    std::shared_ptr<State> state_;
};

// Takes and dispatches messages, with no dialog filtering, until the queue
// is empty and Qt has nothing pending.
void pump();

// Qt key events to a widget, as from the keyboard.
void pressKey(QWidget *widget, int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
              const QString &text = {});
void releaseKey(QWidget *widget, int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void typeKey(QWidget *widget, int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
             const QString &text = {});
// Types text into the widget that has the focus in the window of widget.
void typeText(QWidget *widget, const QString &text);

// Clicks a control (a button), as the mouse does.
void click(HWND control);
// The widget of the given window that has the focus, or the window's own.
QWidget *focusOf(HWND hwnd);

// The pixels the screen shows of a widget, read from its window's backing
// store.
QImage grab(QWidget *widget);

} // namespace ui
