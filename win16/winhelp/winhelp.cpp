// WinHelp: the program's calls to the help engine, recorded in the journal.
#include "win16/journal/journal.h"
#include "win16/user/window.h"
#include "win16/winhelp.h"
#include "win16/winuser.h"
#include "win16/winhelp/help_engine.h"

#include <string>

using win16::winhelp::HelpEngine;
using win16::winhelp::HelpResult;

namespace {

std::string commandName(UINT command) {
    switch (command) {
    case HELP_CONTEXT:
        return "HELP_CONTEXT";
    case HELP_QUIT:
        return "HELP_QUIT";
    case HELP_CONTENTS:
        return "HELP_CONTENTS";
    case HELP_HELPONHELP:
        return "HELP_HELPONHELP";
    default:
        return std::to_string(command);
    }
}

} // namespace

BOOL WinHelp(HWND hWndMain, LPCSTR lpszHelp, UINT uCommand, DWORD dwData) {
    win16::journal::record("WinHelp " + std::string(lpszHelp ? lpszHelp : "(null)") + " " +
                           commandName(uCommand) + " " + std::to_string(dwData));

    HelpEngine &engine = HelpEngine::instance();
    const win16::user::Window *w = win16::user::findWindow(win16::user::topLevelOf(hWndMain));
    const QWidget *asking = w && w->widget() ? w->widget()->window() : nullptr;
    engine.askedBy(asking ? asking->frameGeometry() : QRect(), asking ? asking->screen() : nullptr);
    HelpResult result;
    switch (uCommand) {
    case HELP_QUIT:
        engine.quit();
        return TRUE;
    case HELP_CONTEXT:
        result = engine.showContext(lpszHelp, dwData);
        break;
    case HELP_CONTENTS:
        result = engine.showContents(lpszHelp);
        break;
    default:
        return FALSE;
    }
    if (result.ok) return TRUE;
    MessageBox(hWndMain, result.message.toLocal8Bit().constData(), "Help",
               MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
}
