// A CUPS queue: its name and description as the queue list gives them and,
// once readied, what it can do as CUPS reports it (paper sizes with their
// printable margins, sources, resolutions); its own options
// (cups_options.h); and jobs handed to CUPS directly so that a refusal is
// seen. Every request goes over a connection of our own that gives up on
// a silent server (CupsConnection), and is made as an errand: nothing here
// runs on the user-interface thread but the answers.
#pragma once

#define WIN16_GATE commdlg
#include "win16/module_gate.h"

#include "win16/commdlg/cups_connection.h"
#include "win16/commdlg/printer.h"

#include <optional>

namespace win16::commdlg {

class CupsPrinter final : public Printer {
  public:
    // What CUPS reports a queue can do.
    struct Capabilities {
        QList<QPageSize> sizes;
        QList<QMarginsF> margins; // of each size, in points
        QPageSize defaultSize;
        QList<PaperSource> sources;
        QString defaultSource;
        QList<int> resolutions; // lowest first
        int defaultResolution = 0;
    };

    CupsPrinter(QString name, QString description,
                std::optional<Capabilities> capabilities = std::nullopt);

    bool ready() const override { return capabilities_.has_value(); }
    std::shared_ptr<Printer> readied(std::stop_token stop, QString &reason) const override;

    QString name() const override { return name_; }
    QString description() const override { return description_; }
    QList<QPageSize> pageSizes() const override;
    QPageSize defaultPageSize() const override;
    QList<PaperSource> sources() const override;
    QString defaultSource() const override;
    QList<int> resolutions() const override;
    int defaultResolution() const override;
    QMarginsF printableMargins(const QPageSize &size) const override;
    bool makesCopies() const override { return true; }
    bool hasOptions() const override { return true; }
    bool options(std::vector<PrinterOption> &options, QString &reason,
                 std::stop_token stop) const override;
    bool submit(const QString &pdfFile, const QString &title, const JobOptions &options,
                QString &reason) override;
    // The job goes as one request with the whole document, so that the
    // server makes no job of a document it did not get whole; the chosen
    // options are checked against what the queue offers first. A job the
    // server took but did not confirm within the silence limit is reported
    // as such; after a stop while the server had yet to answer, a job it
    // then makes is cancelled.
    Delivery handOver(const QString &pdfFile, const QString &title, const JobOptions &options,
                      std::stop_token stop, QString &reason) override;

    // The queues CUPS lists, not yet readied, and the name of its default
    // queue. False, with the reason, when a running server did not answer;
    // a server that is not running has no queues and that is no failure.
    struct Queues {
        std::vector<std::shared_ptr<Printer>> printers;
        QString defaultQueue;
    };
    static bool queues(Queues &queues, QString &reason, std::stop_token stop);

  private:
    QString name_;
    QString description_;
    std::optional<Capabilities> capabilities_;
};

} // namespace win16::commdlg
