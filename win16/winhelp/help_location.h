// Where the help engine finds a help file: only in the program's own help
// directory, by the file's name alone, without regard to case.
#pragma once

#define WIN16_GATE winhelp
#include "win16/module_gate.h"

#include <QString>
#include <QStringList>

namespace win16::winhelp {

// The name a program asked for, reduced to a file name: any directory or
// drive part is dropped ("C:\HELP\RULIVANE.HLP" is "RULIVANE.HLP"). Empty
// when nothing usable is left or the name climbs out of a directory ("..").
QString helpFileName(const char *requested);

// The directories searched, in order. A directory set by setHelpDirectory
// is the only one; otherwise "help" next to the program (the build tree)
// and the installed help directory relative to the program.
QStringList helpDirectories();

// Sets the one directory searched (a null string: none, the search above),
// for whoever runs the program in-process; returns the one it replaces.
QString setHelpDirectory(const QString &dir);

// The path of the file called `name` (case not significant) in the first of
// `dirs` that holds one; empty when none does. An exact spelling wins over
// other spellings in the same directory.
QString findHelpFile(const QString &name, const QStringList &dirs);

} // namespace win16::winhelp
