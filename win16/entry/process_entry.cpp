// The process entry: starts Qt, installs the libraries the program loads by
// name, claims the instance lock and calls the program's WINMAIN, whose
// result is the exit code.
#include "win16/bwcc/bwcc.h"
#include "win16/kernel/instance.h"
#include "win16/kernel/process_end.h"
#include "win16/profile/profile_file.h"
#include "win16/windows.h"

#include <QApplication>

#include <string>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    // The program's name, given by its build: the lock, the printed
    // documents and the window system know the program by it.
    QApplication::setApplicationName(QStringLiteral(WIN16_PROGRAM_NAME));
    QApplication::setQuitOnLastWindowClosed(false);

    win16::bwcc::installLibrary();
    HINSTANCE previous = win16::kernel::claimInstanceLock(win16::kernel::instanceLockPath(
        QStringLiteral(WIN16_PROGRAM_NAME).toLower().toStdString()));
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) commandLine += ' ';
        commandLine += argv[i];
    }
    int16_t code =
        WINMAIN(win16::kernel::instanceHandle(), previous, commandLine.data(), SW_SHOWNORMAL);
    // The settings the program wrote on its way out reach the disk.
    win16::profile::commitWrites();
    // The modules' own ends (the windows go before Qt does).
    win16::kernel::endProcess();
    return code;
}
