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
    // The extra half second lets the connection's own silence limit usually end the read first.
    // The errand's limit then only catches a CUPS call that waits longer.
    return silenceLimit() + std::chrono::milliseconds(500);
}

QString printersMissing(const QString &reason) {
    return QStringLiteral("The printers of the print server cannot be offered now.\n\n") + reason;
}

// A pointer to a set the caller owns. setStandInPrinters replaces it, and nullptr removes it.
const StandInPrinters *&standIns() {
    static const StandInPrinters *set = nullptr;
    return set;
}

} // namespace

void setStandInPrinters(const StandInPrinters *printers) {
    standIns() = printers;
}

std::shared_ptr<Printer> pdfFilePrinter() {
    // One instance for the life of the process, so every list holds the same PDF printer object.
    static const std::shared_ptr<Printer> printer = std::make_shared<PdfFilePrinter>();
    return printer;
}

std::shared_ptr<Printer> PrinterList::find(const QString &name) const {
    for (const auto &printer : printers)
        if (printer->name() == name) return printer;
    return nullptr;
}

namespace {

// What the print server said: its queues, or why it said nothing.
struct ServerQueues {
    CupsPrinter::Queues queues;
    QString problem;
};

ServerQueues readQueues(std::stop_token stop) {
    ServerQueues read;
    QString reason;
    // problem stays empty when the read succeeds; otherwise it holds the reason behind the shared
    // heading.
    if (!CupsPrinter::queues(read.queues, reason, std::move(stop)))
        read.problem = printersMissing(reason);
    return read;
}

// The list made on the user-interface thread from the server's queues.
PrinterList listOf(ServerQueues read) {
    PrinterList list;
    const StandInPrinters none;
    const StandInPrinters &installed = standIns() ? *standIns() : none;
    list.printers = installed.printers;
    list.printers.insert(list.printers.end(), read.queues.printers.begin(),
                         read.queues.printers.end());
    list.printers.push_back(pdfFilePrinter());
    list.defaultPrinter = installed.defaultPrinter;
    if (!list.defaultPrinter && !read.queues.defaultQueue.isEmpty())
        list.defaultPrinter = list.find(read.queues.defaultQueue);
    if (!list.defaultPrinter) list.defaultPrinter = pdfFilePrinter();
    list.problem = std::move(read.problem);
    return list;
}

} // namespace

PrinterList readPrinters(std::stop_token stop) {
    return listOf(readQueues(std::move(stop)));
}

PrinterList offeredPrinters(HWND owner) {
    // The errand reads the server's queues only: a given-up errand that
    // ends later touches nothing of the program's.
    std::optional<ServerQueues> read = runBusy<ServerQueues>(readQueues, errandLimit());
    // An empty optional means the errand was given up, so the reason is put into words here
    // instead.
    if (!read) {
        read = ServerQueues{};
        read->problem = printersMissing(QStringLiteral("The print server did not answer for %1.")
                                            .arg(silenceInWords(silenceLimit())));
    }
    PrinterList list = listOf(std::move(*read));
    // The problem is shown once for each list read, and the list is still returned with the PDF
    // destination in it.
    if (!list.problem.isEmpty()) reportToUser(owner, list.problem);
    return list;
}

std::shared_ptr<Printer> readyPrinter(const std::shared_ptr<Printer> &printer, HWND owner,
                                      const std::shared_ptr<Printer> &insteadOf) {
    // A printer that is already ready is returned as it is, without running an errand.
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
    // When insteadOf is null the box names no replacement, and the result is null.
    if (insteadOf)
        text += QStringLiteral("\n\n%1 is chosen in its place.").arg(insteadOf->description());
    reportToUser(owner, text);
    return insteadOf;
}

// The plain description is returned when nothing is missing, or when the chosen printer is the one
// used. Otherwise, for a chosen printer "office" with "X" used instead, the text is "office: print
// server silent: X", and with no printer chosen it is "print server silent: X".
QString printerInWords(const QString &chosen, const Printer &used, const PrinterList &list) {
    if (list.problem.isEmpty() || (!chosen.isEmpty() && used.name() == chosen))
        return used.description();
    const QString instead = QStringLiteral("print server silent: %1").arg(used.name());
    return chosen.isEmpty() ? instead : chosen + QStringLiteral(": ") + instead;
}

} // namespace win16::commdlg
