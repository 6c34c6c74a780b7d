#include "win16/commdlg/errand.h"

#include "win16/user/message_queue.h"
#include "win16/user/session.h"
#include "win16/user/top_level.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

namespace win16::commdlg {

BusyWait::BusyWait() {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyWait::~BusyWait() {
    QGuiApplication::restoreOverrideCursor();
    // What the user did meanwhile is delivered next, not lost.
    user::inputWasHeld();
}

bool BusyWait::tick() {
    // Painting and timers go on; the user's clicks and keys are kept for
    // later, and so are the program's queued messages.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return !user::quitPosted() && !user::sessionEndRequested();
}

} // namespace win16::commdlg
