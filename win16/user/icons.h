// Icons and cursors handed out by LoadIcon and LoadCursor.
#pragma once

#ifndef WIN16_LINKS_USER
#error "a header of win16/user where that module is not linked"
#endif

#include "win16/windows.h"

#include <QCursor>
#include <QIcon>

namespace win16::user {

QIcon iconOf(HICON hicon);
QCursor cursorOf(HCURSOR hcursor);

} // namespace win16::user
