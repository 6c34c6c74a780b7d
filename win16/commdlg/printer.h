// A printer as the common print dialogs offer it and the spooler prints on
// it: what it can do (paper sizes and sources, resolutions, printable
// margins) and how a finished document is handed to it. The CUPS queues,
// the PDF file destination and the printers tests install all take this
// form.
#pragma once

#define WIN16_GATE commdlg
#include "win16/module_gate.h"

#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QString>

#include <map>
#include <memory>
#include <stop_token>
#include <vector>

namespace win16::commdlg {

struct PaperSource {
    QString key;  // what the printer is told
    QString name; // what the user reads
};

// One of the printer's own settings (two-sided printing, colour, media
// type, ...) as the printer names it and the user reads it.
struct PrinterOption {
    struct Choice {
        QString key;
        QString text;
    };
    QString key;
    QString text;
    QString group; // the printer's name for the group the option belongs to
    QList<Choice> choices;
    QString defaultChoice; // the queue's default, a Choice key
};

// Chosen settings of the printer's own: option key -> choice key.
using OptionChoices = std::map<QString, QString>;

// What a job asks of the printer besides its pages.
struct JobOptions {
    QPageSize pageSize;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QString source; // a PaperSource key; empty: the printer's own choice
    int dotsPerInch = 300;
    int copies = 1;
    bool collate = false;
    OptionChoices choices; // settings of the printer's own
    // A document the program made in the printer's language: printed at
    // its own size, never scaled to fit the sheet.
    bool asGiven = false;
};

class Printer {
  public:
    virtual ~Printer() = default;

    // Whether what the printer can do is known. A print server's printer
    // is first known only by its name and description; readied() reads
    // the rest.
    virtual bool ready() const { return true; }
    // A copy of the printer with what it can do read from its server. It
    // may wait for the server up to the silence limit, so it runs as an
    // errand (errand.h), and gives up soon after stop is requested.
    // nullptr, with the reason in words the user can read, when that
    // cannot be read.
    virtual std::shared_ptr<Printer> readied(std::stop_token /*stop*/, QString &reason) const {
        reason = QStringLiteral("The printer cannot be used.");
        return nullptr;
    }

    // The name that identifies the printer among the others.
    virtual QString name() const = 0;
    // What the dialogs show of it, e.g. "Laser Printer on office".
    virtual QString description() const = 0;

    virtual QList<QPageSize> pageSizes() const = 0;
    virtual QPageSize defaultPageSize() const = 0;
    // May be empty: the printer has one way of taking paper.
    virtual QList<PaperSource> sources() const = 0;
    virtual QString defaultSource() const = 0;
    // Dots per inch, lowest first; never empty.
    virtual QList<int> resolutions() const = 0;
    virtual int defaultResolution() const = 0;
    // The margins the printer cannot print on, in points, of a sheet of
    // that size held upright.
    virtual QMarginsF printableMargins(const QPageSize &size) const = 0;
    // Whether the printer makes copies of a document by itself.
    virtual bool makesCopies() const = 0;
    // True for a printer whose output is a file the user names when a job
    // starts.
    virtual bool asksForFileName() const { return false; }

    // Whether the printer has settings of its own beyond what the set-up
    // dialog shows; options() reads them, in the printer's order and
    // groups, or gives false with the reason when they cannot be read. It
    // may wait for a print server, so it runs as an errand.
    virtual bool hasOptions() const { return false; }
    virtual bool options(std::vector<PrinterOption> &, QString &reason,
                         std::stop_token /*stop*/) const {
        reason = QStringLiteral("The printer has no settings of its own.");
        return false;
    }

    // Hands a finished PDF document to the printer (on the spooler's
    // worker thread, through handOver). False, with the reason in words the
    // user can read, when the printer does not take it.
    virtual bool submit(const QString &pdfFile, const QString &title, const JobOptions &options,
                        QString &reason) = 0;
    // What came of a hand-off: the printer took the document, refused it
    // (or it never got there), or got it without confirming the job, so
    // that whether it prints is not known. Stopped: the printer did not get
    // the document whole (Withdrawn, no job), or got it and has not
    // answered, so that the job is cancelled when it answers but may print
    // meanwhile (CancelPending).
    enum class Delivery { Taken, Refused, Unconfirmed, Withdrawn, CancelPending };
    // submit for a hand-off that may take long (a print server): the
    // spooler runs it as an errand while the job's abort procedure keeps
    // the program's window alive, and it gives up soon after stop is
    // requested (a job the printer makes after all is cancelled again).
    // The reason is set unless the document was taken.
    virtual Delivery handOver(const QString &pdfFile, const QString &title,
                              const JobOptions &options, std::stop_token /*stop*/,
                              QString &reason) {
        return submit(pdfFile, title, options, reason) ? Delivery::Taken : Delivery::Refused;
    }
};

} // namespace win16::commdlg
