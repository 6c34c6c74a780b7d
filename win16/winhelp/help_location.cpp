/*
 * Reduces the name a program asks for to a bare file name, chooses the directories to search, and
 * finds the file in them by name without regard to case. The directory set by setHelpDirectory is
 * one static value for the whole process, and it replaces the default search.
 */
#include "win16/winhelp/help_location.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <utility>

#ifndef RULIVANE_HELPDIR_REL
#define RULIVANE_HELPDIR_REL "../share/rulivane/help"
#endif

namespace win16::winhelp {
namespace {

QString programDirectory() {
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    // Without an application object, the directory of the running executable is read through
    // Linux's /proc link; section() drops the file name.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(u'/', 0, -2);
}

} // namespace

QString helpFileName(const char *requested) {
    if (!requested) return {};
    // Backslash, slash and colon all separate parts: "C:\HELP\X.HLP" gives "C", "HELP", "X.HLP".
    const QStringList parts = QString::fromLocal8Bit(requested).split(
        QRegularExpression(QStringLiteral(R"re([\\/:])re")), Qt::KeepEmptyParts);
    for (const QString &part : parts)
        if (part == QLatin1String("..")) return {};
    // A name that ends in a separator leaves an empty last part, so the result is empty.
    const QString name = parts.last().trimmed();
    if (name.isEmpty() || name == QLatin1String(".")) return {};
    return name;
}

namespace {
QString &helpDirectory() {
    static QString dir;
    return dir;
}
} // namespace

QString setHelpDirectory(const QString &dir) {
    return std::exchange(helpDirectory(), dir);
}

QStringList helpDirectories() {
    if (!helpDirectory().isEmpty()) return {QDir::cleanPath(helpDirectory())};
    const QDir program(programDirectory());
    return {QDir::cleanPath(program.filePath(QStringLiteral("help"))),
            QDir::cleanPath(program.filePath(QStringLiteral(RULIVANE_HELPDIR_REL)))};
}

QString findHelpFile(const QString &name, const QStringList &dirs) {
    if (name.isEmpty()) return {};
    for (const QString &path : dirs) {
        const QDir dir(path);
        QString found;
        // Within one directory, an exact spelling returns at once, and otherwise the first
        // case-insensitive match in name order is used. A later directory is searched only when
        // this one has no match at all.
        for (const QString &entry : dir.entryList(QDir::Files | QDir::Readable, QDir::Name)) {
            if (entry == name) return dir.filePath(entry);
            if (found.isEmpty() && entry.compare(name, Qt::CaseInsensitive) == 0) found = entry;
        }
        if (!found.isEmpty()) return dir.filePath(found);
    }
    return {};
}

} // namespace win16::winhelp
