// A CUPS queue: what it can do as Qt's print support reads it from the
// queue's driver, the paper sources and default resolution as CUPS
// reports them, its own options (cups_options.h), and jobs handed to CUPS
// directly so that a refusal is seen (Qt's own submission drops CUPS's
// answer).
#pragma once

#ifndef WIN16_LINKS_COMMDLG
#error "a header of win16/commdlg where that module is not linked"
#endif

#include "win16/commdlg/printer.h"

#include <QPrinterInfo>

#include <map>
#include <optional>

namespace win16::commdlg {

class CupsPrinter final : public Printer {
  public:
    explicit CupsPrinter(const QPrinterInfo &info);

    QString name() const override { return info_.printerName(); }
    QString description() const override;
    QList<QPageSize> pageSizes() const override;
    QPageSize defaultPageSize() const override;
    QList<PaperSource> sources() const override;
    QString defaultSource() const override;
    QList<int> resolutions() const override;
    int defaultResolution() const override;
    QMarginsF printableMargins(const QPageSize &size) const override;
    bool makesCopies() const override { return true; }
    bool hasOptions() const override { return true; }
    bool options(std::vector<PrinterOption> &options, QString &reason) const override;
    bool submit(const QString &pdfFile, const QString &title, const JobOptions &options,
                QString &reason) override;
    // Over a connection of its own that gives up on a silent server (see
    // CupsConnection); the chosen options are checked against what the
    // queue offers before any job is made.
    bool handOver(const QString &pdfFile, const QString &title, const JobOptions &options,
                  std::stop_token stop, QString &reason) override;

    // The CUPS queues as CUPS lists them; none when CUPS is not running.
    static std::vector<std::shared_ptr<Printer>> queues();
    static QString defaultQueue();
    // The queue of that name; nullptr when CUPS has none.
    static std::shared_ptr<Printer> queue(const QString &name);

  private:
    struct Attributes {
        QList<PaperSource> sources;
        QString defaultSource;
        int defaultResolution = 0;
    };
    const Attributes &attributes() const;

    QPrinterInfo info_;
    mutable std::optional<Attributes> attributes_;
    mutable std::map<QString, QMarginsF> margins_;
};

} // namespace win16::commdlg
