/*
 * Builds a TestPrinter's description from its name when none is given. submit keeps the whole PDF
 * file, its title and its options as a Job, unless the test has set a refusal or the file cannot
 * be opened.
 */
#include "test_printer.h"

#include <QFile>

// name_ is set before description_ because it is declared first, so the name "P" with no
// description gets "P on TEST:".
TestPrinter::TestPrinter(QString name, QString description)
    : name_(std::move(name)),
      description_(description.isEmpty() ? name_ + QStringLiteral(" on TEST:") : description) {}

bool TestPrinter::submit(const QString &pdfFile, const QString &title,
                         const win16::commdlg::JobOptions &options, QString &reason) {
    if (!refusal.isEmpty()) {
        reason = refusal;
        return false;
    }
    QFile file(pdfFile);
    if (!file.open(QIODevice::ReadOnly)) {
        reason = file.errorString();
        return false;
    }
    jobs.push_back(Job{file.readAll(), title, options});
    return true;
}
