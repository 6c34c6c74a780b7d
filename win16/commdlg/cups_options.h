// The settings of a CUPS queue's own that Print Setup's Options... offers:
// for a queue with a PPD, the PPD's options in its groups (less paper size,
// paper source and resolution, which the Print and Print Setup dialogs
// offer); for a queue without one, the job attributes its IPP printer
// publishes with a choice among values (sides, colour mode, quality, media
// type, output bin).
#pragma once

#define WIN16_GATE commdlg
#include "win16/module_gate.h"

#include "win16/commdlg/cups_connection.h"
#include "win16/commdlg/printer.h"

namespace win16::commdlg {

// The options of the queue, read over the connection. False, with the
// reason in words the user can read, when they cannot be read.
bool readCupsOptions(CupsConnection &connection, const QString &queue,
                     std::vector<PrinterOption> &options, QString &reason);

// An untranslated keyword such as "large-capacity" as "Large capacity".
QString readableKeyword(QString keyword);

// Whether every chosen setting is one the options still offer; otherwise
// false with the reason naming the first that is not.
bool choicesOffered(const OptionChoices &choices, const std::vector<PrinterOption> &options,
                    QString &reason);

} // namespace win16::commdlg
