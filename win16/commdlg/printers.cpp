#include "win16/commdlg/printers.h"

#include "win16/commdlg/cups_printer.h"
#include "win16/commdlg/pdf_file_printer.h"

namespace win16::commdlg {
namespace {

const StandInPrinters *&standIns() {
    static const StandInPrinters *set = nullptr;
    return set;
}

const StandInPrinters &installed() {
    static const StandInPrinters none;
    return standIns() ? *standIns() : none;
}

} // namespace

void setStandInPrinters(const StandInPrinters *printers) {
    standIns() = printers;
}

std::shared_ptr<Printer> pdfFilePrinter() {
    static const std::shared_ptr<Printer> printer = std::make_shared<PdfFilePrinter>();
    return printer;
}

std::vector<std::shared_ptr<Printer>> availablePrinters() {
    std::vector<std::shared_ptr<Printer>> list = installed().printers;
    for (auto &queue : CupsPrinter::queues())
        list.push_back(std::move(queue));
    list.push_back(pdfFilePrinter());
    return list;
}

std::shared_ptr<Printer> defaultPrinter() {
    if (installed().defaultPrinter) return installed().defaultPrinter;
    const QString queue = CupsPrinter::defaultQueue();
    if (!queue.isEmpty())
        if (auto printer = findPrinter(queue)) return printer;
    return pdfFilePrinter();
}

std::shared_ptr<Printer> findPrinter(const QString &name) {
    for (auto &printer : installed().printers)
        if (printer->name() == name) return printer;
    if (name == pdfFilePrinter()->name()) return pdfFilePrinter();
    return CupsPrinter::queue(name);
}

} // namespace win16::commdlg
