// What a message box shows to whoever runs the program in-process: the
// box's caption, text and style while it is open (watch_points.h tells when
// one opens).
#pragma once

#define WIN16_GATE user
#include "win16/module_gate.h"

#include "win16/winuser.h"

#include <string>

namespace win16::user {

struct MessageBoxInfo {
    std::string caption;
    std::string text;
    UINT style = 0;
};
// The box's caption, text and style while it is open; nullptr otherwise.
const MessageBoxInfo *messageBoxInfo(HWND box);

} // namespace win16::user
