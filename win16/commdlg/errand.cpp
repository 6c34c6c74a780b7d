#include "win16/commdlg/errand.h"

#include "win16/user/message_queue.h"
#include "win16/user/session.h"

#include <QCoreApplication>

namespace win16::commdlg {

bool BusyWait::tick() {
    // Painting and timers go on; the user's clicks and keys are refused
    // (busy_), and the program's queued messages are kept for later.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return !user::quitPosted() && !user::sessionEndRequested();
}

} // namespace win16::commdlg
