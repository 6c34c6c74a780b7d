// Input while the layer waits for something slow (a print server's answer,
// a file that takes its time): the program is busy, and the hourglass over
// its windows says so. The windows go on painting, but each key and click
// the user gives meanwhile is refused at once with the platform's beep: it
// would act on windows that are about to change (a dialog that is not
// there yet, a menu of a window that a box will disable), so it is not
// kept for later either, and the release of a refused key or button is
// kept back with it. A close request is not refused but held: it is
// delivered once the wait has ended (see requestClose in top_level.h).
#pragma once

#define WIN16_GATE user
#include "win16/module_gate.h"

namespace win16::user {

class BusyInput {
  public:
    BusyInput();
    ~BusyInput();
    BusyInput(const BusyInput &) = delete;
    BusyInput &operator=(const BusyInput &) = delete;
};

} // namespace win16::user
