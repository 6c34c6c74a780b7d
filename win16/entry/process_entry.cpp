// The process entry: starts Qt, installs the libraries the program loads by
// name, claims the instance lock and calls the program's WINMAIN, whose
// result is the exit code. A request from outside to end (SIGTERM, SIGHUP,
// the session manager, the display gone) ends the program through its own
// exit path: its windows are destroyed, so that it saves what it saves on
// File > Exit.
#include "win16/bwcc/bwcc.h"
#include "win16/kernel/end_request.h"
#include "win16/kernel/instance.h"
#include "win16/kernel/process_end.h"
#include "win16/profile/profile_file.h"
#include "win16/user/session.h"
#include "win16/windows.h"

#include <QApplication>
#include <QSessionManager>
#include <QThread>

#include <string>

namespace {

// Whether WINMAIN is running.
bool running = false;

// Qt ends the process itself (exit(1)) when the connection to the X server
// breaks, from its event processing on this thread, right after it says so:
// the saying is where the program's end can still run. Only what runs
// without the display may run then: the windows are destroyed with their
// messages, no event is processed.
QtMessageHandler qtMessages = nullptr;
void watchQtMessages(QtMsgType type, const QMessageLogContext &context, const QString &text) {
    if (qtMessages) qtMessages(type, context, text);
    if (type != QtWarningMsg || !running ||
        !text.startsWith(QLatin1String("The X11 connection broke")) ||
        QThread::currentThread() != QCoreApplication::instance()->thread())
        return;
    running = false;
    win16::user::endSessionNow();
    win16::profile::commitWrites();
}

// The session manager's "save yourself" and "die" are answered as a
// logout is: the program ends through its exit path.
class SessionQuit : public QObject {
  protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit)
            win16::user::requestSessionEnd();
        return false;
    }
};

} // namespace

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    // The program's name, given by its build: the lock, the printed
    // documents and the window system know the program by it.
    QApplication::setApplicationName(QStringLiteral(WIN16_PROGRAM_NAME));
    QApplication::setQuitOnLastWindowClosed(false);

    win16::kernel::watchEndSignals([](int) { win16::user::requestSessionEnd(); });
    QObject::connect(&app, &QGuiApplication::commitDataRequest,
                     [](QSessionManager &) { win16::user::requestSessionEnd(); });
    SessionQuit sessionQuit;
    app.installEventFilter(&sessionQuit);
    qtMessages = qInstallMessageHandler(watchQtMessages);

    win16::bwcc::installLibrary();
    HINSTANCE previous = win16::kernel::claimInstanceLock(win16::kernel::instanceLockPath(
        QStringLiteral(WIN16_PROGRAM_NAME).toLower().toStdString()));
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) commandLine += ' ';
        commandLine += argv[i];
    }
    running = true;
    int16_t code =
        WINMAIN(win16::kernel::instanceHandle(), previous, commandLine.data(), SW_SHOWNORMAL);
    running = false;
    // The settings the program wrote on its way out reach the disk.
    win16::profile::commitWrites();
    // The modules' own ends (the windows go before Qt does).
    win16::kernel::endProcess();
    app.removeEventFilter(&sessionQuit);
    // Ended by a signal: the process ends by it, so its parent sees how.
    win16::kernel::endBySignal();
    return code;
}
