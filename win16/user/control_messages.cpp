/*
 * Answers the text, combo box and static picture messages for controls, each family in its own
 * function that returns nullopt for a message that is not its own. controlMessage tries the text
 * messages for every control. Then, only for messages from WM_USER up, it picks a handler by the
 * control's Type, checking that the widget really is of that Qt class. Strings come in and go out
 * through far pointers resolved by the kernel.
 */
#include "win16/user/control_messages.h"

#include "win16/kernel/far_pointer.h"
#include "win16/user/control.h"
#include "win16/user/standard_controls.h"

#include <QComboBox>
#include <QSignalBlocker>

#include <algorithm>
#include <cstring>
#include <string>

namespace win16::user {
namespace {

// Copies as much of text as fits a buffer of size bytes with its closing
// NUL, never cutting a character in two; the bytes copied.
LRESULT copyText(const std::string &text, WPARAM size, LPARAM buffer) {
    std::size_t room = 0;
    // nearPointer reports the room behind the far pointer, and that room is then capped by the
    // size the caller gave.
    auto *out = static_cast<char *>(kernel::nearPointer(buffer, &room));
    room = std::min<std::size_t>(room, size);
    // A null buffer or zero size copies nothing and writes no NUL.
    if (!out || room == 0) return 0;
    // One byte is kept for the NUL. With size 3 and "hé..." (68 C3 A9), n starts at 2, which lands
    // on the continuation byte A9, so n backs up to 1 and only "h" is copied.
    std::size_t n = std::min(text.size(), room - 1);
    while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        --n; // not inside a UTF-8 sequence
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
    return static_cast<LRESULT>(n);
}

std::optional<LRESULT> textMessage(Control &c, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SETTEXT:
        c.setText(QString::fromStdString(kernel::textAt(lParam)));
        // WM_SETTEXT always answers TRUE.
        return TRUE;
    case WM_GETTEXT:
        return copyText(c.text().toStdString(), wParam, lParam);
    case WM_GETTEXTLENGTH:
        // The length is in UTF-8 bytes, the same count WM_GETTEXT copies.
        return static_cast<LRESULT>(c.text().toStdString().size());
    default:
        return std::nullopt;
    }
}

// What the program does to a list tells the dialog nothing: only the
// user's choice notifies it.
std::optional<LRESULT> comboMessage(QComboBox &combo, UINT message, WPARAM wParam, LPARAM lParam) {
    // All of the combo box's signals are silenced while the program works on it, including the
    // edit-text change the dialog turns into CBN_EDITCHANGE.
    const QSignalBlocker quiet(combo);
    switch (message) {
    case CB_RESETCONTENT:
        combo.clear();
        return 0;
    case CB_ADDSTRING: {
        // An entry added chooses nothing (Qt would choose the first).
        const int chosen = combo.currentIndex();
        combo.addItem(QString::fromStdString(kernel::textAt(lParam)));
        // The empty choice is put back only when nothing was chosen before the add.
        if (chosen < 0) combo.setCurrentIndex(-1);
        // addItem appends, so the new entry's index is the last one.
        return combo.count() - 1;
    }
    case CB_GETCOUNT:
        return combo.count();
    case CB_GETCURSEL:
        return combo.currentIndex() >= 0 ? combo.currentIndex() : CB_ERR;
    case CB_SETCURSEL: {
        // wParam is read as signed 16 bits: 0xFFFF becomes -1, which clears the choice and answers
        // CB_ERR.
        const int index = static_cast<int16_t>(wParam);
        const bool valid = index >= 0 && index < combo.count();
        combo.setCurrentIndex(valid ? index : -1);
        return valid ? index : CB_ERR;
    }
    default:
        return std::nullopt;
    }
}

std::optional<LRESULT> staticMessage(StaticControl &control, UINT message, WPARAM wParam) {
    switch (message) {
    case STM_SETICON:
        return control.setPicture(static_cast<HICON>(wParam));
    case STM_GETICON:
        return control.picture();
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<LRESULT> controlMessage(Control &c, UINT message, WPARAM wParam, LPARAM lParam) {
    if (auto answer = textMessage(c, message, wParam, lParam)) return answer;
    // Below WM_USER only the text messages are answered; the class messages handled here all lie
    // at or above it.
    if (message < WM_USER) return std::nullopt;
    switch (c.type()) {
    case Control::Type::ComboBox:
        if (auto *combo = qobject_cast<QComboBox *>(c.widget()))
            return comboMessage(*combo, message, wParam, lParam);
        return std::nullopt;
    case Control::Type::Static:
        if (auto *s = dynamic_cast<StaticControl *>(c.widget()))
            return staticMessage(*s, message, wParam);
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

} // namespace win16::user
