// The layer's re-entrancy bookkeeping. Window procedures run inside Qt's
// event handlers and inside each other (SendMessage, DestroyWindow from the
// procedure of the window it destroys): objects and widgets that go away
// meanwhile are parked here and freed only when no such call is on the stack.
#pragma once

#define WIN16_GATE user
#include "win16/module_gate.h"

#include <QObject>

#include <memory>

namespace win16::user {

class Window;

// Marks a stretch in which the layer calls out (a window procedure, a Qt
// handler of ours). Nothing parked is freed while one is open.
class Activity {
  public:
    Activity();
    ~Activity();
    Activity(const Activity &) = delete;
    Activity &operator=(const Activity &) = delete;
};

void park(std::unique_ptr<Window> window);
void park(QObject *object);
// Frees what was parked, if no activity is open.
void releaseParked();

} // namespace win16::user
