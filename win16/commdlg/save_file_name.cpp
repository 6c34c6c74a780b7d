// GetSaveFileName: the common Save As dialog, realised with Qt's own file
// dialog (not the desktop's, so it looks and behaves the same everywhere)
// run in the program's message loop (qt_dialog_loop.h), as the print-to-file
// prompt asks for a PDF file's name. The filters of lpstrFilter become its
// file types, shown by their descriptions alone; the questions it asks
// (replacing a file, a folder that is not there) are message boxes of the
// program's, asked after Qt's dialog has closed, which then opens again at
// the name chosen.
#include "win16/commdlg.h"
#include "win16/commdlg/qt_dialog_loop.h"
#include "win16/commdlg/save_file_name.h"
#include "win16/journal/journal.h"
#include "win16/user/window.h"
#include "win16/winuser.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include <cstring>
#include <string>
#include <vector>

namespace {

DWORD lastError = 0;

// The folder of the last name chosen: where the next dialog starts when
// the caller names none. The process's current folder is never changed.
QString &lastFolder() {
    static QString folder;
    return folder;
}

// One pair of lpstrFilter: Qt's filter, its description with its patterns
// in brackets (HideNameFilterDetails shows the description alone), and the
// extension its first pattern names ("*.pdf": "pdf"), if it names one.
struct Filter {
    QString description, qt;
    QString extension;
};

// The index of the filter Qt's dialog names as chosen: whole, or (as it
// names it with HideNameFilterDetails) by its description.
qsizetype chosenFilter(const std::vector<Filter> &filters, const QString &named) {
    for (std::size_t i = 0; i < filters.size(); ++i)
        if (filters[i].qt == named || filters[i].description == named) return qsizetype(i);
    return 0;
}

std::vector<Filter> filtersOf(LPCSTR list) {
    std::vector<Filter> filters;
    for (const char *p = list; p && *p;) {
        const QString description = QString::fromLocal8Bit(p);
        p += std::strlen(p) + 1;
        if (!*p) break; // a description without patterns: the list is spoilt here
        QStringList patterns =
            QString::fromLocal8Bit(p).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        p += std::strlen(p) + 1;
        for (QString &pattern : patterns) {
            pattern = pattern.trimmed();
            if (pattern == QLatin1String("*.*")) pattern = QStringLiteral("*");
        }
        QString extension;
        if (!patterns.isEmpty() && patterns.first().startsWith(QLatin1String("*."))) {
            extension = patterns.first().mid(2);
            if (extension.contains(QLatin1Char('*')) || extension.contains(QLatin1Char('?')))
                extension.clear();
        }
        filters.push_back({description,
                           description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                               QLatin1Char(')'),
                           extension});
    }
    return filters;
}

QString startFolder(const OPENFILENAME &ofn, const QString &start) {
    if (QFileInfo(start).isAbsolute()) return QFileInfo(start).absolutePath();
    if (ofn.lpstrInitialDir && *ofn.lpstrInitialDir)
        return QString::fromLocal8Bit(ofn.lpstrInitialDir);
    if (!lastFolder().isEmpty() && QFileInfo(lastFolder()).isDir()) return lastFolder();
    return QDir::currentPath();
}

// A question or a word of the dialog's, as a message box over its owner.
int16_t ask(const OPENFILENAME &ofn, const QString &path, const char *text, UINT type,
            const char *title) {
    const QByteArray message = QDir::toNativeSeparators(path).toLocal8Bit() + text;
    return MessageBox(ofn.hwndOwner, message.constData(), title, type);
}

// Puts text and its NUL in a buffer of `size` bytes; false when it does not
// fit.
bool put(LPSTR buffer, DWORD size, const QByteArray &text) {
    if (!buffer || static_cast<DWORD>(text.size()) + 1 > size) return false;
    std::memcpy(buffer, text.constData(), static_cast<std::size_t>(text.size()));
    buffer[text.size()] = '\0';
    return true;
}

BOOL refuse(DWORD error) {
    lastError = error;
    return FALSE;
}

} // namespace

DWORD CommDlgExtendedError(void) {
    return lastError;
}

BOOL GetSaveFileName(OPENFILENAME *lpofn) {
    lastError = 0;
    if (!lpofn || lpofn->lStructSize < sizeof(OPENFILENAME)) return refuse(CDERR_STRUCTSIZE);
    OPENFILENAME &ofn = *lpofn;
    if (ofn.Flags & OFN_ENABLEHOOK) return refuse(CDERR_NOHOOK);
    if (ofn.Flags & (OFN_ENABLETEMPLATE | OFN_ENABLETEMPLATEHANDLE))
        return refuse(CDERR_NOTEMPLATE);
    if (!ofn.lpstrFile || ofn.nMaxFile == 0) return refuse(FNERR_BUFFERTOOSMALL);
    const char *title = ofn.lpstrTitle && *ofn.lpstrTitle ? ofn.lpstrTitle : "Save As";
    win16::journal::record(std::string("GetSaveFileName ") + title);

    const std::vector<Filter> filters = filtersOf(ofn.lpstrFilter);
    QStringList qtFilters;
    for (const Filter &f : filters)
        qtFilters << f.qt;
    const QString fallbackExtension =
        ofn.lpstrDefExt ? QString::fromLocal8Bit(ofn.lpstrDefExt) : QString();
    auto extensionOf = [&](qsizetype index) {
        if (fallbackExtension.isEmpty()) return QString(); // no extension is added
        if (index >= 0 && index < qsizetype(filters.size()) &&
            !filters[std::size_t(index)].extension.isEmpty())
            return filters[std::size_t(index)].extension;
        return fallbackExtension;
    };

    qsizetype chosen = ofn.nFilterIndex >= 1 && ofn.nFilterIndex <= filters.size()
                           ? qsizetype(ofn.nFilterIndex) - 1
                           : 0;
    QString path =
        QString::fromLocal8Bit(ofn.lpstrFile, qsizetype(strnlen(ofn.lpstrFile, ofn.nMaxFile)));
    QString folder = startFolder(ofn, path);
    using win16::user::findWindow;
    win16::user::Window *owner = findWindow(win16::user::topLevelOf(ofn.hwndOwner));
    for (;;) {
        QFileDialog dialog(owner && owner->widget() ? owner->widget()->window() : nullptr,
                           QString::fromLocal8Bit(title));
        dialog.setObjectName(QString::fromLatin1(win16::commdlg::kSaveFileDialogName));
        // Qt's own dialog, which asks nothing in a loop of its own:
        // replacing a file is asked below.
        dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite |
                          QFileDialog::HideNameFilterDetails);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        if (!qtFilters.isEmpty()) {
            dialog.setNameFilters(qtFilters);
            dialog.selectNameFilter(qtFilters[chosen]);
        }
        dialog.setDirectory(folder);
        if (!path.isEmpty()) dialog.selectFile(QFileInfo(path).fileName());
        if (win16::commdlg::runQtDialog(dialog) != QDialog::Accepted ||
            dialog.selectedFiles().isEmpty())
            return FALSE; // Cancel: no fault
        path = dialog.selectedFiles().constFirst();
        if (!qtFilters.isEmpty()) chosen = chosenFilter(filters, dialog.selectedNameFilter());
        // A name typed without an extension gets the one of the file type
        // chosen when the dialog closed (Qt's own default suffix would be
        // the one set when it opened).
        const QString extension = extensionOf(chosen);
        if (!extension.isEmpty() && !QFileInfo(path).fileName().contains(QLatin1Char('.')))
            path += QLatin1Char('.') + extension;
        const QFileInfo info(path);
        folder = info.absolutePath();
        if ((ofn.Flags & OFN_PATHMUSTEXIST) && !QFileInfo(folder).isDir()) {
            ask(ofn, folder, "\nThis folder does not exist.\nCheck the name and try again.",
                MB_OK | MB_ICONEXCLAMATION, title);
            folder = startFolder(ofn, QString());
            continue;
        }
        if ((ofn.Flags & OFN_OVERWRITEPROMPT) && info.exists() &&
            ask(ofn, path, " already exists.\nDo you want to replace it?",
                MB_YESNO | MB_ICONEXCLAMATION, title) != IDYES)
            continue;
        break;
    }

    const QByteArray bytes = QDir::toNativeSeparators(path).toLocal8Bit();
    const QByteArray name = QFileInfo(path).fileName().toLocal8Bit();
    lastFolder() = folder;
    if (!put(ofn.lpstrFile, ofn.nMaxFile, bytes)) {
        // As the platform does: the size the name needs in the first two
        // bytes of the buffer.
        if (ofn.nMaxFile >= 2) {
            const WORD need = WORD(std::min<qsizetype>(bytes.size() + 1, 0xFFFF));
            std::memcpy(ofn.lpstrFile, &need, sizeof need);
        }
        return refuse(FNERR_BUFFERTOOSMALL);
    }
    if (ofn.lpstrFileTitle && ofn.nMaxFileTitle > 0 &&
        !put(ofn.lpstrFileTitle, ofn.nMaxFileTitle, name))
        return refuse(FNERR_BUFFERTOOSMALL);
    ofn.nFilterIndex = filters.empty() ? 0 : DWORD(chosen) + 1;
    ofn.nFileOffset = WORD(bytes.size() - name.size());
    const qsizetype dot = name.lastIndexOf('.');
    ofn.nFileExtension = WORD(dot > 0 ? ofn.nFileOffset + dot + 1 : bytes.size());
    const QByteArray extension = dot > 0 ? name.mid(dot + 1) : QByteArray();
    const QByteArray wanted = ofn.lpstrDefExt ? QByteArray(ofn.lpstrDefExt) : QByteArray();
    if (qstricmp(extension.constData(), wanted.constData()) != 0)
        ofn.Flags |= OFN_EXTENSIONDIFFERENT;
    else
        ofn.Flags &= ~OFN_EXTENSIONDIFFERENT;
    return TRUE;
}
