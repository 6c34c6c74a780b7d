// Icons and cursors handed out by LoadIcon and LoadCursor.
#pragma once

#include "win16/windows.h"

#include <QCursor>
#include <QIcon>

namespace win16::user {

QIcon iconOf(HICON hicon);
QCursor cursorOf(HCURSOR hcursor);

} // namespace win16::user
