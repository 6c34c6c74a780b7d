// What a message box shows to whoever runs the program in-process: a hook
// called as a box opens, and the box's caption, text and style while it is
// open. Empty unless set.
#pragma once

#define WIN16_GATE user
#include "win16/module_gate.h"

#include "win16/winuser.h"

#include <functional>
#include <string>

namespace win16::user {

// Called with the box's handle as soon as a message box is shown, before
// its loop runs: a test can press a button (GetDlgItem(box, IDOK)) or post
// a key to it.
void setMessageBoxHook(std::function<void(HWND box)> hook);
struct MessageBoxInfo {
    std::string caption;
    std::string text;
    UINT style = 0;
};
// The box's caption, text and style while it is open; nullptr otherwise.
const MessageBoxInfo *messageBoxInfo(HWND box);

} // namespace win16::user
