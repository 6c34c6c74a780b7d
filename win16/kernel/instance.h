// The program instance: its handle, and the per-user instance lock that
// tells a copy whether another copy of the program is running.
#pragma once

#define WIN16_GATE kernel
#include "win16/module_gate.h"

#include "win16/winbase.h"

#include <string>

namespace win16::kernel {

// The handle of the running program.
HINSTANCE instanceHandle();

// Where the lock of the program of that name (e.g. "rulivane") lives:
// $XDG_RUNTIME_DIR/<program>.lock, else in a folder <program>-<uid> of the
// user's own in the temporary directory.
std::string instanceLockPath(const std::string &program);

// Takes the instance lock for the life of the process and returns the
// hPrevInstance the program is started with: 0 when this is the only copy,
// non-zero when another running copy holds the lock. The lock is an flock
// on the file, so the lock of a copy that has died is no longer held. The
// folder of the lock (made, mode 0700, when missing) must be the user's
// own and closed to others, and neither it nor the file may be a link;
// otherwise another user could hold the lock, and none is taken.
HINSTANCE claimInstanceLock(const std::string &path);

// Lets the lock go (for tests that claim it more than once).
void releaseInstanceLock();

} // namespace win16::kernel
