/*
 * Keeps the keyboard state the layer has seen in Qt and converts between Qt keys and virtual-key
 * codes. One KeyTable is shared by all functions here. noteKeyEvent fills its down and toggled
 * flags, and keyState and characterOf read them. postKeyMessage posts a key message to the queue
 * and records the press's text under its key and post time, so characterOf can later return the
 * exact text. replayKeyMessage sends synthetic Qt key events and counts itself as replaying, so
 * replayingKey lets the input filter pass those events through untouched.
 */
#include "win16/user/key_state.h"

#include "win16/user/message_queue.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <array>
#include <deque>

namespace win16::user {
namespace {
struct KeyTable {
    // Both arrays are indexed by virtual-key code. toggled flips on each fresh press and becomes
    // bit 0 of keyState.
    std::array<bool, 256> down{};
    std::array<bool, 256> toggled{};
    // The texts of the latest key presses seen in Qt, for TranslateMessage,
    // each with the key and the time of the message posted for it: keys
    // typed ahead wait in the queue with their texts.
    struct Typed {
        WPARAM key;
        DWORD time;
        QString text;
    };
    std::deque<Typed> typed;
    // A counter rather than a flag, so a replay nested in another replay stays marked until the
    // outermost one returns.
    int replaying = 0;
};
// Key presses whose texts are kept: more than can wait in the queue.
constexpr std::size_t kTypedKept = 64;

KeyTable &keys() {
    static KeyTable table;
    return table;
}

struct Pair {
    int qt;
    WPARAM vk;
};
// Shifted and unshifted Qt keys of one physical key share a code, for example Semicolon and Colon
// both map to 0xBA. qtKeyOf takes the first match, so 0x09 gives Key_Tab and 0xBA gives
// Key_Semicolon.
constexpr Pair kKeys[] = {
    {Qt::Key_Backspace, 0x08},    {Qt::Key_Tab, 0x09},        {Qt::Key_Backtab, 0x09},
    {Qt::Key_Return, 0x0D},       {Qt::Key_Enter, 0x0D},      {Qt::Key_Shift, 0x10},
    {Qt::Key_Control, 0x11},      {Qt::Key_Alt, 0x12},        {Qt::Key_Pause, 0x13},
    {Qt::Key_CapsLock, 0x14},     {Qt::Key_Escape, 0x1B},     {Qt::Key_Space, 0x20},
    {Qt::Key_PageUp, 0x21},       {Qt::Key_PageDown, 0x22},   {Qt::Key_End, 0x23},
    {Qt::Key_Home, 0x24},         {Qt::Key_Left, 0x25},       {Qt::Key_Up, 0x26},
    {Qt::Key_Right, 0x27},        {Qt::Key_Down, 0x28},       {Qt::Key_Insert, 0x2D},
    {Qt::Key_Delete, 0x2E},       {Qt::Key_NumLock, 0x90},    {Qt::Key_ScrollLock, 0x91},
    {Qt::Key_Semicolon, 0xBA},    {Qt::Key_Colon, 0xBA},      {Qt::Key_Equal, 0xBB},
    {Qt::Key_Plus, 0xBB},         {Qt::Key_Comma, 0xBC},      {Qt::Key_Less, 0xBC},
    {Qt::Key_Minus, 0xBD},        {Qt::Key_Underscore, 0xBD}, {Qt::Key_Period, 0xBE},
    {Qt::Key_Greater, 0xBE},      {Qt::Key_Slash, 0xBF},      {Qt::Key_Question, 0xBF},
    {Qt::Key_QuoteLeft, 0xC0},    {Qt::Key_AsciiTilde, 0xC0}, {Qt::Key_BracketLeft, 0xDB},
    {Qt::Key_BraceLeft, 0xDB},    {Qt::Key_Backslash, 0xDC},  {Qt::Key_Bar, 0xDC},
    {Qt::Key_BracketRight, 0xDD}, {Qt::Key_BraceRight, 0xDD}, {Qt::Key_Apostrophe, 0xDE},
    {Qt::Key_QuoteDbl, 0xDE},
};
// Shifted digits on the common layout.
constexpr Pair kShiftedDigits[] = {
    {Qt::Key_Exclam, '1'},     {Qt::Key_At, '2'},       {Qt::Key_NumberSign, '3'},
    {Qt::Key_Dollar, '4'},     {Qt::Key_Percent, '5'},  {Qt::Key_AsciiCircum, '6'},
    {Qt::Key_Ampersand, '7'},  {Qt::Key_Asterisk, '8'}, {Qt::Key_ParenLeft, '9'},
    {Qt::Key_ParenRight, '0'},
};

WPARAM virtualKeyOfQt(int key, Qt::KeyboardModifiers modifiers) {
    // Qt's codes for A–Z and 0–9 equal the ASCII characters and so equal the virtual keys. Keypad
    // digits move to 0x60 and up: keypad 7 gives 0x67.
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<WPARAM>(key);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return static_cast<WPARAM>(modifiers & Qt::KeypadModifier ? 0x60 + (key - Qt::Key_0) : key);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return static_cast<WPARAM>(0x70 + (key - Qt::Key_F1));
    if (modifiers & Qt::KeypadModifier) {
        switch (key) {
        case Qt::Key_Asterisk:
            return 0x6A;
        case Qt::Key_Plus:
            return 0x6B;
        case Qt::Key_Minus:
            return 0x6D;
        case Qt::Key_Period:
            return 0x6E;
        case Qt::Key_Slash:
            return 0x6F;
        default:
            break;
        }
    }
    // Keypad operators were handled above, so a plain Key_Asterisk lands here and gives '8'.
    for (const Pair &p : kShiftedDigits)
        if (p.qt == key) return p.vk;
    for (const Pair &p : kKeys)
        if (p.qt == key) return p.vk;
    return 0;
}

bool shiftDown() {
    return keys().down[VK_SHIFT];
}
} // namespace

WPARAM virtualKeyOf(const QKeyEvent &event) {
    return virtualKeyOfQt(event.key(), event.modifiers());
}

int qtKeyOf(WPARAM vk) {
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return static_cast<int>(vk);
    // Keypad digit codes come back as plain Qt digits, so the keypad distinction is lost on this
    // way back.
    if (vk >= 0x60 && vk <= 0x69) return Qt::Key_0 + (vk - 0x60);
    if (vk >= 0x70 && vk <= 0x87) return Qt::Key_F1 + (vk - 0x70);
    for (const Pair &p : kKeys)
        if (p.vk == vk) return p.qt;
    return 0;
}

void noteKeyEvent(const QKeyEvent &event) {
    KeyTable &k = keys();
    // Every key event tells the state of the modifiers.
    Qt::KeyboardModifiers mods = event.modifiers();
    // The modifiers are refreshed from every event, including keys that have no code.
    k.down[VK_SHIFT] = mods & Qt::ShiftModifier;
    k.down[VK_CONTROL] = mods & Qt::ControlModifier;
    k.down[VK_MENU] = mods & Qt::AltModifier;
    WPARAM vk = virtualKeyOf(event);
    if (!vk || vk > 0xFF) return;
    if (event.type() == QEvent::KeyPress) {
        // Only a first, non-repeated press flips the toggle, so Caps Lock pressed twice ends
        // untoggled.
        if (!event.isAutoRepeat() && !k.down[vk]) k.toggled[vk] = !k.toggled[vk];
        k.down[vk] = true;
    } else if (event.type() == QEvent::KeyRelease && !event.isAutoRepeat()) {
        k.down[vk] = false;
    }
}

void releaseAllKeys() {
    keys().down.fill(false);
}

int16_t keyState(WPARAM vk) {
    if (vk > 0xFF) return 0;
    // A key that is held and toggled gives 0x8001, which is negative as an int16.
    unsigned state = (keys().down[vk] ? 0x8000u : 0u) | (keys().toggled[vk] ? 1u : 0u);
    return static_cast<int16_t>(state);
}

void postKeyMessage(HWND hwnd, const QKeyEvent &event) {
    WPARAM vk = virtualKeyOf(event);
    if (!vk) return;
    bool press = event.type() == QEvent::KeyPress;
    bool alt = event.modifiers() & Qt::AltModifier;
    // Alt without Ctrl makes a system key, and F10 always does. Ctrl+Alt stays a plain key
    // message.
    bool system = (alt && !(event.modifiers() & Qt::ControlModifier)) || vk == 0x79; // F10
    UINT message =
        press ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    // The low word is a repeat count of 1, bits 16–23 hold the scan code, bit 29 is Alt, bit 30 is
    // the previous state and bit 31 is release. An Alt key release with scan code 0x21 gives
    // 0xE0210001.
    DWORD lParam = 1u | ((event.nativeScanCode() & 0xFFu) << 16);
    if (alt) lParam |= 1u << 29;
    if (!press || event.isAutoRepeat()) lParam |= 1u << 30;
    if (!press) lParam |= 1u << 31;
    // The post time, paired with the key, is what characterOf later matches to find this press's
    // text.
    const DWORD time = postToQueue(hwnd, message, vk, static_cast<LPARAM>(lParam));
    if (press) {
        std::deque<KeyTable::Typed> &typed = keys().typed;
        typed.push_back({vk, time, event.text()});
        // At most 64 entries are kept, and the oldest is dropped first.
        if (typed.size() > kTypedKept) typed.pop_front();
    }
}

QChar characterOf(const MSG &msg) {
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return {};
    const KeyTable &k = keys();
    WPARAM vk = msg.wParam;
    // Searches newest first. A matching entry whose text is not exactly one character gives no
    // character, with no fallback to the guesses below.
    for (auto it = k.typed.rbegin(); it != k.typed.rend(); ++it)
        if (it->key == vk && it->time == msg.time)
            return it->text.size() == 1 ? it->text.at(0) : QChar();
    bool shift = shiftDown();
    bool control = k.down[VK_CONTROL];
    if (vk >= 'A' && vk <= 'Z') {
        // Ctrl with a letter gives a control code: Ctrl+C gives 3.
        if (control) return QChar(static_cast<char16_t>(vk - 'A' + 1));
        // A toggled Caps Lock (0x14) inverts Shift, so Shift with Caps Lock on gives lowercase.
        bool upper = shift != k.toggled[0x14];
        return QChar(static_cast<char16_t>(upper ? vk : vk - 'A' + 'a'));
    }
    if (vk >= '0' && vk <= '9') {
        if (!shift) return QChar(static_cast<char16_t>(vk));
        // The Qt codes in this table equal the ASCII punctuation: Shift+'2' gives '@'.
        for (const Pair &p : kShiftedDigits)
            if (p.vk == vk) return QChar(static_cast<char16_t>(p.qt));
    }
    // Keypad digits give digits whatever the Shift state.
    if (vk >= 0x60 && vk <= 0x69) return QChar(static_cast<char16_t>('0' + vk - 0x60));
    switch (vk) {
    case VK_BACK:
        return QChar(u'\b');
    case VK_TAB:
        return QChar(u'\t');
    case VK_RETURN:
        return QChar(u'\r');
    case VK_ESCAPE:
        return QChar(u'\x1b');
    case VK_SPACE:
        return QChar(u' ');
    case 0xBD:
        return QChar(shift ? u'_' : u'-');
    case 0xBE:
        return QChar(shift ? u'>' : u'.');
    case 0xBC:
        return QChar(shift ? u'<' : u',');
    case 0xBB:
        return QChar(shift ? u'+' : u'=');
    case 0xBF:
        return QChar(shift ? u'?' : u'/');
    case 0xBA:
        return QChar(shift ? u':' : u';');
    default:
        return {};
    }
}

void replayKeyMessage(QWidget *target, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!target) return;
    Qt::KeyboardModifiers modifiers;
    if (keys().down[VK_SHIFT]) modifiers |= Qt::ShiftModifier;
    if (keys().down[VK_CONTROL]) modifiers |= Qt::ControlModifier;
    // Alt is taken from a system message type or from bit 29 of lParam, because the Alt key itself
    // is not read from the table here.
    if (message == WM_SYSKEYDOWN || message == WM_SYSKEYUP || message == WM_SYSCHAR ||
        (static_cast<DWORD>(lParam) & (1u << 29)))
        modifiers |= Qt::AltModifier;
    bool repeat = static_cast<DWORD>(lParam) & (1u << 30);
    ++keys().replaying;
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        int key = qtKeyOf(wParam);
        // Qt reports Shift+Tab as Backtab, so the replay does the same.
        if (key == Qt::Key_Tab && (modifiers & Qt::ShiftModifier)) key = Qt::Key_Backtab;
        QKeyEvent event(QEvent::KeyPress, key, modifiers, QString(), repeat);
        QApplication::sendEvent(target, &event);
        break;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP: {
        QKeyEvent event(QEvent::KeyRelease, qtKeyOf(wParam), modifiers, QString(), false);
        QApplication::sendEvent(target, &event);
        break;
    }
    case WM_CHAR:
    case WM_SYSCHAR: {
        // Only the low byte of wParam is used. Characters that are not printable are not replayed.
        QChar c(static_cast<char16_t>(wParam & 0xFF));
        if (!c.isPrint()) break;
        int key = c.isLetter() ? c.toUpper().unicode() : c.unicode();
        // The letter's key code is its uppercase form and the text carries the case, so Shift is
        // dropped.
        QKeyEvent event(QEvent::KeyPress, key, modifiers & ~Qt::ShiftModifier, QString(c), repeat);
        QApplication::sendEvent(target, &event);
        break;
    }
    default:
        break;
    }
    --keys().replaying;
}

bool replayingKey() {
    return keys().replaying > 0;
}

} // namespace win16::user

int16_t GetKeyState(int16_t nVirtKey) {
    return win16::user::keyState(static_cast<WPARAM>(nVirtKey));
}
