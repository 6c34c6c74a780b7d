// Icons and cursors handed out by LoadIcon and LoadCursor, and icons a
// library makes for itself.
#pragma once

#define WIN16_GATE user
#include "win16/module_gate.h"

#include "win16/winuser.h"

#include <QCursor>
#include <QIcon>

namespace win16::user {

QIcon iconOf(HICON hicon);
// A handle for an icon of a library's own (a picture it paints), held until
// DestroyIcon; 0 when no handle is free.
HICON addIcon(const QIcon &icon);
QCursor cursorOf(HCURSOR hcursor);

} // namespace win16::user
