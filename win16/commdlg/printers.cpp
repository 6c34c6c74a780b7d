#include "win16/commdlg/printers.h"

#include "win16/commdlg/cups_printer.h"
#include "win16/commdlg/errand.h"
#include "win16/commdlg/pdf_file_printer.h"
#include "win16/commdlg/spooler.h"

namespace win16::commdlg {
namespace {

// What an errand waits for at most: the connection gives up on a silent
// server by then, unless a call of the CUPS library's own waits longer.
std::chrono::milliseconds errandLimit() {
    return silenceLimit() + std::chrono::milliseconds(500);
}

QString printersMissing(const QString &reason) {
    return QStringLiteral("The printers of the print server cannot be offered now.\n\n") + reason;
}

const StandInPrinters *&standIns() {
    static const StandInPrinters *set = nullptr;
    return set;
}

} // namespace

void setStandInPrinters(const StandInPrinters *printers) {
    standIns() = printers;
}

std::shared_ptr<Printer> pdfFilePrinter() {
    static const std::shared_ptr<Printer> printer = std::make_shared<PdfFilePrinter>();
    return printer;
}

std::shared_ptr<Printer> PrinterList::find(const QString &name) const {
    for (const auto &printer : printers)
        if (printer->name() == name) return printer;
    return nullptr;
}

PrinterList readPrinters(std::stop_token stop) {
    PrinterList list;
    CupsPrinter::Queues queues;
    QString reason;
    if (!CupsPrinter::queues(queues, reason, std::move(stop)))
        list.problem = printersMissing(reason);
    const StandInPrinters none;
    const StandInPrinters &installed = standIns() ? *standIns() : none;
    list.printers = installed.printers;
    list.printers.insert(list.printers.end(), queues.printers.begin(), queues.printers.end());
    list.printers.push_back(pdfFilePrinter());
    list.defaultPrinter = installed.defaultPrinter;
    if (!list.defaultPrinter && !queues.defaultQueue.isEmpty())
        list.defaultPrinter = list.find(queues.defaultQueue);
    if (!list.defaultPrinter) list.defaultPrinter = pdfFilePrinter();
    return list;
}

PrinterList offeredPrinters(HWND owner) {
    std::optional<PrinterList> read = runBusy<PrinterList>(readPrinters, errandLimit());
    if (!read) {
        // Given up: the printers that need no server.
        std::stop_source givenUp;
        givenUp.request_stop();
        read = readPrinters(givenUp.get_token());
        read->problem = printersMissing(QStringLiteral("The print server did not answer for %1.")
                                            .arg(silenceInWords(silenceLimit())));
    }
    if (!read->problem.isEmpty()) reportToUser(owner, read->problem);
    return std::move(*read);
}

std::shared_ptr<Printer> readyPrinter(const std::shared_ptr<Printer> &printer, HWND owner,
                                      const std::shared_ptr<Printer> &insteadOf) {
    if (printer->ready()) return printer;
    struct Outcome {
        std::shared_ptr<Printer> printer;
        QString reason;
    };
    std::optional<Outcome> outcome = runBusy<Outcome>(
        [printer](std::stop_token stop) {
            Outcome o;
            o.printer = printer->readied(std::move(stop), o.reason);
            return o;
        },
        errandLimit());
    if (outcome && outcome->printer) return outcome->printer;
    QString text = QStringLiteral("%1 cannot be used now.\n\n%2")
                       .arg(printer->description(),
                            outcome ? outcome->reason
                                    : QStringLiteral("The print server did not answer for %1.")
                                          .arg(silenceInWords(silenceLimit())));
    if (insteadOf)
        text += QStringLiteral("\n\n%1 is chosen in its place.").arg(insteadOf->description());
    reportToUser(owner, text);
    return insteadOf;
}

} // namespace win16::commdlg
