/*
 * Asks the user for the path of a PDF file to write a document to, through Qt's own save dialog
 * run by runQtDialog, and remembers the folder of the last choice for later questions in the same
 * process. askForPdfFileName builds a suggested path from the document's name in the start folder,
 * then loops. Each pass opens a fresh dialog at the current path. A file that already exists is
 * returned only after a Yes to the replace question, and a No reopens the dialog on that same
 * path.
 */
#include "win16/commdlg/file_prompt.h"

#include "win16/commdlg/qt_dialog_loop.h"
#include "win16/commdlg.h"
#include "win16/winuser.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace win16::commdlg {
namespace {

// Function-local static, so the folder lives for the whole process and stays empty until a first
// file is chosen.
QString &lastFolder() {
    static QString folder;
    return folder;
}

// Falls back in order: the last chosen folder if it is still a directory, then the writable
// documents location, then the home directory.
QString startFolder() {
    if (!lastFolder().isEmpty() && QFileInfo(lastFolder()).isDir()) return lastFolder();
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
    return QDir::homePath();
}

// True only on a Yes; the message box has no owner window (0), and the path is shown with the
// platform's separators.
bool replaceConfirmed(const QString &path) {
    const QByteArray text = (QDir::toNativeSeparators(path) +
                             QStringLiteral(" already exists.\nDo you want to replace it?"))
                                .toLocal8Bit();
    return MessageBox(0, text.constData(), "Save PDF File As", MB_YESNO | MB_ICONEXCLAMATION) ==
           IDYES;
}

} // namespace

QString askForPdfFileName(const QString &documentName) {
    QString suggestion = documentName.trimmed();
    // A slash would turn the name into a path, so it becomes an underscore; a blank name such as "
    // " becomes "document", giving "document.pdf".
    suggestion.replace(QLatin1Char('/'), QLatin1Char('_'));
    if (suggestion.isEmpty()) suggestion = QStringLiteral("document");
    QString path = QDir(startFolder()).filePath(suggestion + QStringLiteral(".pdf"));
    for (;;) {
        QFileDialog dialog(nullptr, QStringLiteral("Save PDF File As"));
        dialog.setObjectName(QString::fromLatin1(kPdfFileDialogName));
        // Qt's own dialog: the same everywhere, and it asks nothing in a
        // loop of its own (replacing a file is asked below).
        dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setNameFilters(
            {QStringLiteral("PDF files (*.pdf)"), QStringLiteral("All files (*)")});
        dialog.setDefaultSuffix(QStringLiteral("pdf"));
        dialog.setDirectory(QFileInfo(path).absolutePath());
        dialog.selectFile(QFileInfo(path).fileName());
        if (runQtDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        // Kept in path so that a No to replacing reopens the dialog on the same file.
        path = dialog.selectedFiles().constFirst();
        lastFolder() = QFileInfo(path).absolutePath();
        if (!QFileInfo::exists(path) || replaceConfirmed(path)) return path;
    }
}

} // namespace win16::commdlg
