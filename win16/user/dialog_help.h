// Help for the layer's own dialogs (the common dialogs), which no program
// procedure answers: F1 in one asks whoever provides help (the help engine,
// once it is there) for the program's help topic named after the dialog.
#pragma once

#define WIN16_GATE user
#include "win16/module_gate.h"

#include "win16/winuser.h"

#include <QString>

#include <functional>

namespace win16::user {

// Who opens a topic by its name for a window; false when there is none.
using DialogHelpProvider = std::function<bool(HWND owner, const QString &topic)>;
void provideDialogHelp(DialogHelpProvider provider);

// Opens the program's help topic named `topic` (its heading, as "Print
// Setup"): false when no help is provided or it has no such topic.
bool dialogHelp(HWND owner, const QString &topic);

// Makes F1 in the dialog open that topic.
void helpTopicOf(HWND hDlg, const QString &topic);

} // namespace win16::user
