// WinHelp: the program's calls to the help engine, recorded in the journal.
#include "win16/journal/journal.h"
#include "win16/user/dialog_help.h"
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

// Tells the help engine which window asks, so that the viewer opens beside it.
void askedBy(HelpEngine &engine, HWND hwnd) {
    const win16::user::Window *w = win16::user::findWindow(win16::user::topLevelOf(hwnd));
    const QWidget *asking = w && w->widget() ? w->widget()->window() : nullptr;
    engine.askedBy(asking ? asking->frameGeometry() : QRect(), asking ? asking->screen() : nullptr);
}

// F1 in the layer's own dialogs opens the topic named after the dialog in
// the program's help file (the one it last asked for), as WinHelp would.
bool showDialogHelp(HWND owner, const QString &topic) {
    HelpEngine &engine = HelpEngine::instance();
    const std::string file = engine.lastFile();
    win16::journal::record("WinHelp " + file + " HELP_KEY " + topic.toStdString());
    askedBy(engine, owner);
    const HelpResult result = engine.showNamed(file.c_str(), topic);
    if (!result.ok)
        MessageBox(owner, result.message.toLocal8Bit().constData(), "Help",
                   MB_OK | MB_ICONEXCLAMATION);
    return result.ok;
}
const bool dialogHelpOffered = [] {
    win16::user::provideDialogHelp(showDialogHelp);
    return true;
}();

} // namespace

BOOL WinHelp(HWND hWndMain, LPCSTR lpszHelp, UINT uCommand, DWORD dwData) {
    win16::journal::record("WinHelp " + std::string(lpszHelp ? lpszHelp : "(null)") + " " +
                           commandName(uCommand) + " " + std::to_string(dwData));

    HelpEngine &engine = HelpEngine::instance();
    askedBy(engine, hWndMain);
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
