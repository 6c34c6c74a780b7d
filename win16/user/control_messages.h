// The messages the standard controls answer beyond the keys: their text
// (WM_SETTEXT, WM_GETTEXT, WM_GETTEXTLENGTH), a combo box's list (CB_*) and
// a static control's picture (STM_*). Strings ride in lParam as far
// pointers.
#pragma once

#define WIN16_GATE user
#include "win16/module_gate.h"

#include "win16/winuser.h"

#include <optional>

namespace win16::user {

class Control;

// The control's answer; nullopt for a message that is not one of these or
// not of the control's class.
std::optional<LRESULT> controlMessage(Control &control, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace win16::user
