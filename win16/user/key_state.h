// Keys: the platform's virtual-key codes against Qt's keys, the state of
// each key as the layer saw Qt's key events (GetKeyState), and the key
// messages made from a Qt key event or replayed to a Qt widget.
#pragma once

#define WIN16_GATE user
#include "win16/module_gate.h"

#include "win16/winuser.h"

#include <QString>

class QKeyEvent;
class QWidget;

namespace win16::user {

// 0 for a key the platform has no code for.
WPARAM virtualKeyOf(const QKeyEvent &event);
int qtKeyOf(WPARAM virtualKey);

// Records a press or release seen in Qt. Auto-repeated releases keep the
// key down.
void noteKeyEvent(const QKeyEvent &event);
// Forgets every key held (the program lost the keyboard).
void releaseAllKeys();
int16_t keyState(WPARAM virtualKey);

// Posts the key message for a Qt key event to hwnd: WM_KEYDOWN/WM_KEYUP,
// or WM_SYSKEYDOWN/WM_SYSKEYUP with Alt held or for F10.
void postKeyMessage(HWND hwnd, const QKeyEvent &event);
// The character TranslateMessage makes of a key-down message; 0 for none.
QChar characterOf(const MSG &msg);

// Sends a key message to a Qt widget as the key event it stands for:
// key-downs and key-ups as presses and releases without text, characters
// as presses with text. Such events are not taken for the user's.
void replayKeyMessage(QWidget *target, UINT message, WPARAM wParam, LPARAM lParam);
// True while a key message is being replayed.
bool replayingKey();

} // namespace win16::user
