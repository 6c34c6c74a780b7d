#include "support/installed_printers.h"

namespace win16::commdlg {
namespace {
StandInPrinters &installed() {
    static StandInPrinters list;
    return list;
}
} // namespace

void installPrinter(std::shared_ptr<Printer> printer, bool asDefault) {
    if (asDefault) installed().defaultPrinter = printer;
    installed().printers.push_back(std::move(printer));
    setStandInPrinters(&installed());
}

void removeInstalledPrinters() {
    installed() = StandInPrinters{};
    setStandInPrinters(nullptr);
}

} // namespace win16::commdlg
