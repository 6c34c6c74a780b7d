#include "support/installed_printers.h"

#include "win16/commdlg/cups_connection.h"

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

ShortSilence::ShortSilence(std::chrono::milliseconds limit)
    : limit_(limit), before_(silenceLimit()) {
    setSilenceLimit(limit);
}

ShortSilence::~ShortSilence() {
    setSilenceLimit(before_);
}

} // namespace win16::commdlg
