// The PDF file destination: a printer whose output is a PDF file that the
// user names when the job starts, as a print-to-file port asks for one. It
// has the usual sheet sizes, no paper sources and makes no copies; its
// printable area keeps a quarter inch from each edge, so that a sheet
// printed from the file later is not cut by a printer's own margins.
#pragma once

#define WIN16_GATE commdlg
#include "win16/module_gate.h"

#include "win16/commdlg/printer.h"

namespace win16::commdlg {

class PdfFilePrinter final : public Printer {
  public:
    // A name no CUPS queue can have (queue names hold no spaces).
    static constexpr const char *kName = "PDF File";

    QString name() const override { return QString::fromLatin1(kName); }
    QString description() const override { return QStringLiteral("PDF File on FILE:"); }
    QList<QPageSize> pageSizes() const override;
    QPageSize defaultPageSize() const override;
    QList<PaperSource> sources() const override { return {}; }
    QString defaultSource() const override { return {}; }
    QList<int> resolutions() const override { return {150, 300, 600, 1200}; }
    int defaultResolution() const override { return 300; }
    QMarginsF printableMargins(const QPageSize &) const override;
    bool makesCopies() const override { return false; }
    bool asksForFileName() const override { return true; }
    // The document is written straight to the file the user named; there
    // is nothing left to hand over.
    bool submit(const QString &, const QString &, const JobOptions &, QString &) override {
        return true;
    }
};

} // namespace win16::commdlg
