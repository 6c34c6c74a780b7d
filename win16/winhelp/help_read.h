// Reading the parts of help from disk: the help file and the pictures
// beside it. Only regular files are read, up to a bound, and opening never
// waits (a FIFO or a device where a file should be is refused at once).
#pragma once

#define WIN16_GATE winhelp
#include "win16/module_gate.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace win16::winhelp {

// The most a help file or one of its pictures may hold.
inline constexpr qint64 kMaxHelpPartBytes = qint64(16) << 20;

struct HelpPart {
    std::optional<QByteArray> bytes; // the whole file, when it could be read
    QString error;                   // otherwise why not, as a phrase
};

HelpPart readHelpPart(const QString &path, qint64 limit = kMaxHelpPartBytes);

} // namespace win16::winhelp
