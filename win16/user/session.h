// The end of the process's window system: every window, menu and class
// goes, without a message to the program, before Qt itself goes.
#pragma once

#ifndef WIN16_LINKS_USER
#error "a header of win16/user where that module is not linked"
#endif

namespace win16::user {

void endSession();

} // namespace win16::user
