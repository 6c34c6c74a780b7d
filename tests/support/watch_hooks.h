// The hooks a test sets on the window system's watch points
// (win16/user/watch_points.h): this library defines the watch points again
// to run them, so the shipped program carries none.
#pragma once

#include "win16/user/message_box_info.h"
#include "win16/user/watch_points.h"

#include <functional>
#include <optional>

namespace win16::user {

// Called with the box's handle as soon as a message box is shown, before
// its loop runs: a test can press a button (GetDlgItem(box, IDOK)) or post
// a key to it. Empty: none.
void setMessageBoxHook(std::function<void(HWND box)> hook);

// Run whenever a loop of the layer is about to wait with an empty queue; it
// returns true when it did something (the loop then looks at the queue
// again instead of waiting). Used to act as a user would. Empty: none.
void setIdleHook(std::function<bool()> hook);

// Whether the dialogs made from now on draw their own caption, whatever the
// window manager (nullopt: as the window manager's answer says).
void setDialogCaption(std::optional<bool> drawn);

} // namespace win16::user
