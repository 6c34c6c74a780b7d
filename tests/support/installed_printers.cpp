#include "support/installed_printers.h"

#include "win16/commdlg/cups_connection.h"

#include <atomic>

namespace win16::commdlg {
namespace {
StandInPrinters &installed() {
    static StandInPrinters list;
    return list;
}

// The silence limit a test has set; read by the print server's workers.
std::atomic<std::chrono::milliseconds::rep> &silenceSet() {
    static std::atomic<std::chrono::milliseconds::rep> silence{kSilenceLimit.count()};
    return silence;
}
} // namespace

// The silence limit, in place of COMMDLG's fixed one.
std::chrono::milliseconds silenceLimit() {
    return std::chrono::milliseconds(silenceSet().load());
}

void installPrinter(std::shared_ptr<Printer> printer, bool asDefault) {
    if (asDefault) installed().defaultPrinter = printer;
    installed().printers.push_back(std::move(printer));
    setStandInPrinters(&installed());
}

void removeInstalledPrinters() {
    installed() = StandInPrinters{};
    setStandInPrinters(nullptr);
}

ShortSilence::ShortSilence(std::chrono::milliseconds silence)
    : limit_(silence), before_(silenceLimit()) {
    silenceSet().store(silence.count());
}

ShortSilence::~ShortSilence() {
    silenceSet().store(before_.count());
}

} // namespace win16::commdlg
