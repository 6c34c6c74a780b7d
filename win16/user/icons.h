// Icons and cursors handed out by LoadIcon and LoadCursor.
#pragma once

#define WIN16_GATE user
#include "win16/module_gate.h"

#include "win16/winuser.h"

#include <QCursor>
#include <QIcon>

namespace win16::user {

QIcon iconOf(HICON hicon);
QCursor cursorOf(HCURSOR hcursor);

} // namespace win16::user
