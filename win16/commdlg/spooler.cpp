/*
 * Spools a printer device context's document to PDF and delivers it. startDocument opens either an
 * in-memory QBuffer (for a file the user names) or a temporary PDF file (for a printer), then a
 * QPdfWriter on it. beginPage hands out one QPainter, reused across pages. endDocument finishes
 * painting. It then writes the buffer whole through writeDocument, or closes the spool file and
 * passes it to the printer through handOver. Both run as errands while goOn is polled. Bytes given
 * through passThrough replace what the writer made. createPrinterDc owns a Spool inside a
 * registered PrinterDc; destroying the Spool aborts any open document.
 */
#include "win16/commdlg/spooler.h"

#include "win16/commdlg/cups_connection.h"
#include "win16/commdlg/errand.h"
#include "win16/commdlg/file_prompt.h"
#include "win16/gdi/printer_dc.h"
#include "win16/profile/whole_file.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryFile>

#include <cmath>
#include <optional>
#include <stop_token>

namespace win16::commdlg {
namespace {

class Spool final : public gdi::PrintSpool {
  public:
    // page_ is derived from the fitted settings. The job goes to a file either when asked or when
    // the printer itself asks for a file name.
    Spool(std::shared_ptr<Printer> printer, const PrinterSettings &fitted, bool toFile, HWND owner)
        : printer_(std::move(printer)), settings_(fitted), page_(pageGeometry(*printer_, fitted)),
          toFile_(toFile || printer_->asksForFileName()), owner_(owner) {}

    // An unfinished document is dropped. Its QTemporaryFile, if any, removes its file on
    // destruction.
    ~Spool() override { abortDocument(); }

    std::string printerName() const override { return printer_->name().toStdString(); }
    QSize printableArea() const override { return page_.area; }
    int dotsPerInch() const override { return page_.dotsPerInch; }
    QSize sheetMillimetres() const override { return page_.sheetMillimetres; }
    QSize physicalPage() const override { return page_.physical; }
    QPoint printingOffset() const override { return page_.offset; }

    // The printer's own sheet of that size, if it has one (within half a
    // millimetre), else a sheet of exactly that size.
    bool resetPage(const QSizeF &upright, bool landscape) override {
        // Refused once a document is started, since the writer's layout is already set. Example:
        // asking 210.3 by 297 mm on a printer offering A4 (210 by 297) takes A4; asking 212 by 297
        // gets an exact custom size.
        if (writer_) return false;
        QPageSize size(upright, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
        for (const QPageSize &offered : printer_->pageSizes()) {
            const QSizeF mm = offered.size(QPageSize::Millimeter);
            if (std::abs(mm.width() - upright.width()) <= 0.5 &&
                std::abs(mm.height() - upright.height()) <= 0.5) {
                size = offered;
                break;
            }
        }
        settings_.pageSize = size;
        settings_.orientation = landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
        page_ = pageGeometry(*printer_, settings_);
        return true;
    }

    bool passThrough(std::string_view bytes) override {
        // Accepted only after startDocument and before the first page.
        if (!writer_ || painter_) return false; // a page is being drawn
        // Nothing is appended on refusal; the bytes already given are kept. The limit reads as 512
        // MB in the message.
        if (given_.size() + static_cast<qsizetype>(bytes.size()) > kMostGivenBytes) {
            report(QStringLiteral("The document is larger than %1 MB.")
                       .arg(kMostGivenBytes / (1024 * 1024)));
            return false;
        }
        given_.append(bytes.data(), static_cast<qsizetype>(bytes.size()));
        return true;
    }
    bool passedThrough() const override { return !given_.isEmpty(); }

    Start startDocument(const std::string &name) override {
        title_ = QString::fromLocal8Bit(name.c_str());
        // Cleared so bytes passed during an earlier document cannot replace this one.
        given_.clear();
        if (toFile_) {
            path_ = askForPdfFileName(title_);
            // An empty name means the user dismissed the file prompt.
            if (path_.isEmpty()) return Start::Declined;
            // What can be told before the page is made is told now.
            profile::WriteResult writable =
                profile::checkWritable(path_.toLocal8Bit().toStdString(), {.writeToDevices = true});
            if (!writable) {
                reportUnwritable(QString::fromLocal8Bit(writable.reason().c_str()));
                return Start::Failed;
            }
            // The document is made in memory and written whole at the end.
            auto file = std::make_unique<QBuffer>();
            file->open(QIODevice::WriteOnly);
            file_ = std::move(file);
        } else {
            // QTemporaryFile replaces the XXXXXX with a unique suffix, so the real path is known
            // only after open.
            auto file = std::make_unique<QTemporaryFile>(
                QDir::tempPath() + '/' + QCoreApplication::applicationName().toLower() +
                QStringLiteral("-XXXXXX.pdf"));
            if (!file->open()) {
                report(QStringLiteral("The document cannot be spooled: ") + file->errorString());
                return Start::Failed;
            }
            path_ = file->fileName();
            file_ = std::move(file);
        }
        // The writer takes page_'s resolution and layout, as last set by the constructor or
        // resetPage.
        writer_ = std::make_unique<QPdfWriter>(file_.get());
        writer_->setResolution(page_.dotsPerInch);
        writer_->setPageLayout(page_.layout);
        writer_->setTitle(title_);
        writer_->setCreator(QCoreApplication::applicationName());
        return Start::Started;
    }

    QPainter *beginPage() override {
        if (!writer_) return nullptr;
        // A later call starts a new page on the same painter, so pages after the first cost no new
        // begin().
        if (painter_) {
            writer_->newPage();
            return painter_.get();
        }
        painter_ = std::make_unique<QPainter>();
        // begin() starts the first page. On failure the painter is dropped, so a later call tries
        // again.
        if (!painter_->begin(writer_.get())) {
            painter_.reset();
            report(QStringLiteral("The page cannot be made."));
            return nullptr;
        }
        return painter_.get();
    }

    End endDocument(const std::function<bool()> &goOn) override {
        // Failed when no document was started, or nothing was drawn or passed through.
        if (!writer_ || (!painter_ && given_.isEmpty())) return End::Failed;
        if (painter_) painter_->end();
        painter_.reset();
        // The writer is destroyed before the bytes are read, after the painter has ended.
        writer_.reset();
        End end = End::Done;
        // Only the temporary file is a QFileDevice; a null cast means the document is in the
        // memory buffer bound for the user's file.
        auto *spool = dynamic_cast<QFileDevice *>(file_.get());
        if (!given_.isEmpty()) {
            // The document as given, in place of what the writer made.
            if (spool &&
                !(spool->resize(0) && spool->seek(0) && spool->write(given_) == given_.size())) {
                report(QStringLiteral("The document cannot be spooled: ") + file_->errorString());
                file_.reset();
                return End::Failed;
            }
        }
        if (!spool) {
            const QByteArray made =
                given_.isEmpty() ? static_cast<QBuffer *>(file_.get())->data() : given_;
            end = writeDocument(made, goOn);
        } else if (!spool->flush()) {
            report(QStringLiteral("The document cannot be spooled: ") + file_->errorString());
            end = End::Failed;
        } else {
            spool->close();
            end = handOver(goOn);
        }
        file_.reset();
        return end;
    }

    void abortDocument() override {
        given_.clear();
        if (painter_) painter_->end();
        painter_.reset();
        writer_.reset();
        file_.reset();
    }

  private:
    // The document goes to the file the user named, whole or not at all,
    // as an errand: meanwhile goOn keeps the program's window alive, and a
    // false from it stops the write, which leaves the file as it was. A
    // write that moves nothing for the silence limit (a FIFO no one reads,
    // a stalled pipe or network file system) is given up and reported.
    End writeDocument(const QByteArray &bytes, const std::function<bool()> &goOn) {
        // Shared between the worker, which signals each step through progressed, and runForJob,
        // which watches it against silenceLimit().
        auto progress = std::make_shared<Progress>();
        JobErrand<profile::WriteResult> written = runForJob<profile::WriteResult>(
            [path = path_.toLocal8Bit().toStdString(), bytes, progress](std::stop_token stop) {
                return profile::writeWholeFile(
                    path,
                    std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                    {.writeToDevices = true, .stop = std::move(stop), .progressed = [progress] {
                         progress->progressed();
                     }});
            },
            goOn, progress.get(), silenceLimit());
        switch (written.how) {
        case JobWait::Cancelled:
            // A stop from goOn is the user's choice, so nothing is reported.
            return End::Abandoned;
        case JobWait::Silent:
            reportUnwritable(QStringLiteral("Nothing could be written to it for %1: the writing "
                                            "is given up.")
                                 .arg(silenceInWords(silenceLimit())));
            return End::Failed;
        case JobWait::Done:
            break;
        }
        // Done without an error means the file was written whole.
        if (*written.result) return End::Done;
        reportUnwritable(QString::fromLocal8Bit(written.result->reason().c_str()));
        return End::Failed;
    }

    // The printer takes the document as an errand; meanwhile goOn keeps
    // the program's window alive, and a false from it stops the hand-off.
    // A stop after the printer had the document whole is told: the job may
    // print before the printer hears of the cancel.
    End handOver(const std::function<bool()> &goOn) {
        struct Outcome {
            // Refused until the printer's handOver says otherwise.
            Printer::Delivery delivery = Printer::Delivery::Refused;
            QString reason;
        };
        JobErrand<Outcome> errand = runForJob<Outcome>(
            [printer = printer_, path = path_, title = title_,
             options = jobOptions()](std::stop_token stop) {
                Outcome o;
                o.delivery = printer->handOver(path, title, options, std::move(stop), o.reason);
                return o;
            },
            goOn);
        if (errand.how != JobWait::Done) {
            // Given up before the hand-off said how far it came: the
            // printer may have the document.
            if (!errand.result || errand.result->delivery != Printer::Delivery::Withdrawn)
                reportCancelPending();
            return End::Abandoned;
        }
        const Outcome &outcome = *errand.result;
        switch (outcome.delivery) {
        case Printer::Delivery::Taken:
            return End::Done;
        case Printer::Delivery::Refused:
            report(outcome.reason);
            return End::Failed;
        case Printer::Delivery::Unconfirmed:
            reportToUser(owner_, QStringLiteral("It is not known whether \"%1\" will be printed "
                                                "on %2.\n\n%3")
                                     .arg(title_, printer_->description(), outcome.reason));
            return End::Failed;
        case Printer::Delivery::Withdrawn:
            return End::Abandoned;
        case Printer::Delivery::CancelPending:
            reportCancelPending();
            return End::Abandoned;
        }
        // Any delivery value the switch does not list ends as a failure.
        return End::Failed;
    }

    void reportCancelPending() {
        reportToUser(
            owner_, QStringLiteral("\"%1\" may still be printed on %2.\n\nThe print server "
                                   "has the document but has not answered since, so it has not "
                                   "heard the cancel yet. The job is cancelled as soon as the "
                                   "server answers, if %3 is still running.")
                        .arg(title_, printer_->description(), QCoreApplication::applicationName()));
    }

    JobOptions jobOptions() const {
        JobOptions o;
        o.pageSize = settings_.pageSize;
        o.orientation = settings_.orientation;
        o.source = settings_.source;
        o.dotsPerInch = settings_.dotsPerInch;
        // A printer that cannot make copies is sent one copy.
        o.copies = printer_->makesCopies() ? settings_.copies : 1;
        o.collate = settings_.collate;
        o.choices = settings_.choices;
        // Tells the printer the spool holds passed-through bytes, not the writer's PDF.
        o.asGiven = !given_.isEmpty();
        return o;
    }

    void report(const QString &reason) {
        reportToUser(owner_, QStringLiteral("\"%1\" could not be printed on %2.\n\n%3")
                                 .arg(title_, printer_->description(), reason));
    }

    void reportUnwritable(const QString &reason) {
        reportToUser(owner_, QStringLiteral("\"%1\" could not be written to %2.\n\n%3")
                                 .arg(title_, QDir::toNativeSeparators(path_), reason));
    }

    std::shared_ptr<Printer> printer_;
    PrinterSettings settings_;
    PageGeometry page_;
    bool toFile_;
    HWND owner_;
    QString title_;
    QString path_;
    std::unique_ptr<QIODevice> file_; // the document in memory, or the spool file
    std::unique_ptr<QPdfWriter> writer_;
    std::unique_ptr<QPainter> painter_;
    QByteArray given_; // the document passed through, if any
    // 512 × 1024 × 1024 = 536870912 bytes.
    static constexpr qsizetype kMostGivenBytes = qsizetype{512} * 1024 * 1024;
};

} // namespace

void reportToUser(HWND owner, const QString &text) {
    // The text goes through the local 8-bit encoding; the box has only OK and a stop icon.
    MessageBox(owner, text.toLocal8Bit().constData(), kSpoolerCaption, MB_OK | MB_ICONHAND);
}

std::shared_ptr<Printer> chosenPrinter(const PrinterSettings &settings, const PrinterList &list,
                                       HWND owner) {
    std::shared_ptr<Printer> printer = printerOf(settings, list);
    // A server that did not answer was reported with the list.
    if (!settings.useDefault && printer->name() != settings.printer && list.problem.isEmpty())
        reportToUser(owner, QStringLiteral("The printer %1 is no longer available.\n\n%2 is "
                                           "chosen in its place.")
                                .arg(settings.printer, printer->description()));
    // readyPrinter is given owner for its boxes and pdfFilePrinter() as its third argument.
    return readyPrinter(printer, owner, pdfFilePrinter());
}

HDC createPrinterDc(std::shared_ptr<Printer> printer, const PrinterSettings &fitted, bool toFile,
                    HWND owner) {
    auto dc = std::make_unique<gdi::PrinterDc>(
        std::make_unique<Spool>(std::move(printer), fitted, toFile, owner));
    // The raw pointer is taken before ownership moves to the handle table, so the dc can learn its
    // handle. A zero handle is returned as is, without attaching.
    gdi::PrinterDc *raw = dc.get();
    HDC hdc = gdi::addDeviceContext(std::move(dc));
    if (hdc) raw->attach(hdc);
    return hdc;
}

} // namespace win16::commdlg
