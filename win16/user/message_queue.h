// The program's message queue. PostMessage appends here; GetMessage and
// PeekMessage take from the front, so posted messages come out in order
// whichever loop takes them. Qt stays the source of input and painting:
// while the queue is empty the loops let Qt process its events.
#pragma once

#define WIN16_GATE user
#include "win16/module_gate.h"

#include "win16/winuser.h"

#include <functional>

namespace win16::user {

// Appends a message; returns the time it carries.
DWORD postToQueue(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Puts a message ahead of every queued one (the character of a key).
void postToQueueFront(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Takes the first message for hwnd (or any, for 0) in [first, last] (0, 0:
// all); with remove false it stays queued. The quit message comes after
// every posted message.
bool takeFromQueue(MSG &msg, HWND hwnd, UINT first, UINT last, bool remove);
bool queueEmpty();
void postQuit(int16_t exitCode);
// True once the quit message was posted; it stays true after it is taken,
// so that a loop that still asks after the end returns at once.
bool quitPosted();
// Clears the queue and the quit state (for a new run in the same process).
void clearQueue();

// Lets Qt process what is pending and, if that brings no message, waits
// for more input. Before it waits it tells an open menu's owner that the
// menu is idle, and calls idleBeforeWaiting (watch_points.h).
void waitForInput();

// A stamp for MSG.time: milliseconds since the layer started.
DWORD messageTime();

} // namespace win16::user
