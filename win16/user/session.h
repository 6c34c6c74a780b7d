// The end of the process's window system: every window, menu and class
// goes, without a message to the program, before Qt itself goes.
#pragma once

namespace win16::user {

void endSession();

} // namespace win16::user
