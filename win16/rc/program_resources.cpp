// The program's own resources: its resource script and the pictures it
// names, built into the program with Qt's resource system under :/res/, the
// script as program.rc whatever the program's name. The script is read
// once, on first use.
#include "win16/rc/resources.h"

#include <QFile>
#include <QString>
#include <QtGlobal>
#include <optional>
#include <stdexcept>

namespace win16::rc {
namespace {

QString resourcePath(const std::string &file) {
    return QStringLiteral(":/res/") + QString::fromStdString(file);
}

Script readProgramScript() {
    QFile file(resourcePath("program.rc"));
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("resources: the program's resource script is missing");
        return {};
    }
    const QByteArray text = file.readAll();
    // The script's own headers (its ids) are built in beside it.
    auto readInclude = [](const std::string &name) -> std::optional<std::string> {
        QFile header(resourcePath(name));
        if (!header.open(QIODevice::ReadOnly)) return std::nullopt;
        return header.readAll().toStdString();
    };
    try {
        return parseScript(text.toStdString(), readInclude);
    } catch (const std::runtime_error &e) {
        qCritical("resources: the program's resource script: %s", e.what());
        return {};
    }
}

template <class T> const T *findByName(const std::vector<T> &list, LPCSTR name) {
    for (const T &item : list)
        if (nameMatches(name, item.name)) return &item;
    return nullptr;
}

QImage loadFile(const std::vector<std::pair<std::string, std::string>> &list, LPCSTR name) {
    for (const auto &[resourceName, file] : list)
        if (nameMatches(name, resourceName)) return QImage(resourcePath(file));
    return {};
}

} // namespace

const Script &programScript() {
    static const Script script = readProgramScript();
    return script;
}

const MenuTemplate *findMenu(LPCSTR name) {
    return findByName(programScript().menus, name);
}

const DialogTemplate *findDialog(LPCSTR name) {
    for (const DialogTemplate &dialog : programScript().dialogs)
        if (nameMatches(name, dialog.name, dialog.number)) return &dialog;
    return nullptr;
}

QImage loadIcon(LPCSTR name) {
    return loadFile(programScript().icons, name);
}

QImage loadBitmap(LPCSTR name) {
    return loadFile(programScript().bitmaps, name);
}

} // namespace win16::rc
