// Printers a test installs for the print dialogs and jobs: listed first,
// and if asked for the default printer.
#pragma once

#include "win16/commdlg/printers.h"

#include <chrono>

namespace win16::commdlg {

void installPrinter(std::shared_ptr<Printer> printer, bool asDefault = false);
// Takes them all away.
void removeInstalledPrinters();

// The print server's silence limit made short for a test (so that no test
// waits out the real one), and as it was again at the end.
class ShortSilence {
  public:
    explicit ShortSilence(std::chrono::milliseconds limit);
    ~ShortSilence();
    ShortSilence(const ShortSilence &) = delete;
    ShortSilence &operator=(const ShortSilence &) = delete;
    std::chrono::milliseconds limit() const { return limit_; }

  private:
    std::chrono::milliseconds limit_, before_;
};

} // namespace win16::commdlg
