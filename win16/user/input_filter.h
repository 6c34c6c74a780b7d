// The layer's watch over Qt's input, installed on the application once the
// first window exists: it keeps the key state for GetKeyState, and turns the
// navigation keys of dialogs (Tab, Enter, Esc, arrows, mnemonics) into
// posted key messages, so that IsDialogMessage sees them in queue order.
#pragma once

#ifndef WIN16_LINKS_USER
#error "a header of win16/user where that module is not linked"
#endif

namespace win16::user {

void installInputFilter();

} // namespace win16::user
