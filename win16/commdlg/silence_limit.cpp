// The print server's silence limit as the shipped program has it.
#include "win16/commdlg/cups_connection.h"

namespace win16::commdlg {

[[gnu::weak]] std::chrono::milliseconds silenceLimit() {
    return kSilenceLimit;
}

} // namespace win16::commdlg
