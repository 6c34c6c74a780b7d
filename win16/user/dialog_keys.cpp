// The dialog manager's keyboard interface: Tab and Shift+Tab move through
// the tab stops in template order, the arrows within a group, a mnemonic
// (whatever character follows the '&') to its control (a static text's to
// the control after it; Alt and a letter that none has beeps), Enter
// chooses the default button, Esc Cancel and F1 Help.
#include "win16/user/dialog.h"

#include "win16/user/key_state.h"

#include <QAbstractButton>
#include <QKeyEvent>

#include <algorithm>

namespace win16::user {
namespace {
// Keys that type a visible character, which may be a mnemonic.
bool isCharacterKey(const QKeyEvent &event) {
    if (event.text().size() == 1) {
        QChar c = event.text().at(0);
        return c.isPrint() && !c.isSpace();
    }
    return event.key() > Qt::Key_Space && event.key() <= Qt::Key_AsciiTilde;
}

// The controls in circular order after from (from itself last).
template <class F>
Control *scan(const std::vector<Control *> &list, Control *from, bool backward, F pick) {
    if (list.empty()) return nullptr;
    auto n = static_cast<long>(list.size());
    long start = std::find(list.begin(), list.end(), from) - list.begin();
    if (start == n) start = backward ? 0 : n - 1;
    for (long step = 1; step <= n; ++step) {
        long i = ((start + (backward ? -step : step)) % n + n) % n;
        if (pick(list[i])) return list[i];
    }
    return nullptr;
}
} // namespace

bool Dialog::takesKey(const QKeyEvent &event) const {
    int key = event.key();
    Qt::KeyboardModifiers mods = event.modifiers() & ~Qt::KeypadModifier;
    if (mods & (Qt::ControlModifier | Qt::MetaModifier)) return false;
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        return true;
    case Qt::Key_F1:
        return mods == Qt::NoModifier;
    default:
        break;
    }
    if (mods & Qt::AltModifier) return isCharacterKey(event) || key == Qt::Key_F4;
    Control *focus = focusedControl();
    if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right)
        return focus && focus->isButton();
    if (isCharacterKey(event)) return !focus || !focus->takesCharacters();
    return false;
}

std::vector<Control *> Dialog::groupOf(Control *c) const {
    auto list = controls();
    auto self = std::find(list.begin(), list.end(), c);
    if (self == list.end()) return {};
    auto first = self;
    while (first != list.begin() && !(*first)->startsGroup())
        --first;
    auto last = self + 1;
    while (last != list.end() && !(*last)->startsGroup())
        ++last;
    return {first, last};
}

bool Dialog::isTabStop(Control *c) const {
    if (!c->usable()) return false;
    if (c->type() != Control::Type::RadioButton) return c->tabStop();
    Control *stop = nullptr;
    bool anyTabStop = false;
    for (Control *other : groupOf(c)) {
        if (other->type() != Control::Type::RadioButton || !other->usable()) continue;
        anyTabStop = anyTabStop || other->tabStop();
        if (other->checkState()) {
            if (!stop || !stop->checkState()) stop = other;
        } else if (!stop && other->tabStop()) {
            stop = other;
        }
    }
    return anyTabStop && stop == c;
}

Control *Dialog::nextTabStop(Control *from, bool backward) const {
    return scan(controls(), from, backward, [this](Control *c) { return isTabStop(c); });
}

// The arrows move among a radio button's group's radio buttons, and from
// any other button among the controls of its group that take the focus.
Control *Dialog::nextInGroup(Control *from, bool backward) const {
    const bool radio = from->type() == Control::Type::RadioButton;
    return scan(groupOf(from), from, backward, [radio](Control *c) {
        if (!c->usable()) return false;
        if (radio) return c->type() == Control::Type::RadioButton;
        return c->type() != Control::Type::Static && c->type() != Control::Type::GroupBox &&
               c->type() != Control::Type::Other;
    });
}

// The control a static text's mnemonic leads to: the next tab stop after it.
Control *Dialog::afterMnemonicStatic(Control *label) const {
    auto list = controls();
    auto it = std::find(list.begin(), list.end(), label);
    if (it == list.end()) return nullptr;
    for (++it; it != list.end(); ++it)
        if ((*it)->tabStop() && (*it)->usable()) return *it;
    return nextTabStop(label, false);
}

bool Dialog::mnemonic(QChar key) {
    Control *focusNow = focusedControl();
    Control *hit = scan(controls(), focusNow, false,
                        [&](Control *c) { return c->usable() && c->mnemonic() == key.toUpper(); });
    if (!hit) return false;
    switch (hit->type()) {
    case Control::Type::Static:
    case Control::Type::GroupBox:
    case Control::Type::Other:
        focus(afterMnemonicStatic(hit));
        break;
    case Control::Type::PushButton:
        command(hit->id());
        break;
    case Control::Type::RadioButton:
    case Control::Type::CheckBox:
        focus(hit);
        if (auto *b = qobject_cast<QAbstractButton *>(hit->widget())) b->click();
        break;
    default:
        focus(hit);
        break;
    }
    return true;
}

// A button's command as its click gives it.
void Dialog::command(int16_t id) {
    Control *c = control(id);
    if (c) {
        if (!c->usable()) return;
        if (auto *b = qobject_cast<QAbstractButton *>(c->widget())) {
            b->click();
            return;
        }
    }
    LPARAM lParam = c ? static_cast<LPARAM>(c->handle()) : 0;
    SendMessage(handle(), WM_COMMAND, static_cast<WPARAM>(id), lParam);
}

// F1 is whatever the dialog's class makes of it.
bool Dialog::help() {
    return helpKey_ && helpKey_(*this);
}

bool Dialog::handleKey(const MSG &msg) {
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return false;
    bool alt = msg.message == WM_SYSKEYDOWN;
    bool shift = keyState(VK_SHIFT) < 0;
    Control *current = focusedControl();
    WPARAM vk = msg.wParam;
    switch (vk) {
    case VK_TAB:
        if (alt) return false;
        focus(nextTabStop(current, shift));
        return true;
    case VK_RETURN: {
        if (current && current->type() == Control::Type::PushButton) {
            command(current->id());
            return true;
        }
        for (Control *c : controls())
            if (c->isDefaultButton()) {
                command(c->id());
                return true;
            }
        command(IDOK);
        return true;
    }
    case VK_ESCAPE:
        command(IDCANCEL);
        return true;
    case VK_F1:
        return !alt && help();
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
        if (!current || !current->isButton()) return false;
        Control *next = nextInGroup(current, vk == VK_LEFT || vk == VK_UP);
        if (!next || next == current) return true;
        focus(next);
        if (next->type() == Control::Type::RadioButton && next->automatic())
            if (auto *b = qobject_cast<QAbstractButton *>(next->widget())) b->click();
        return true;
    }
    default:
        break;
    }
    // The character the key types, as TranslateMessage makes it; a letter
    // or digit key stands for its own character even where the key event
    // came without text.
    QChar c = characterOf(msg);
    if (c.isNull() && ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')))
        c = QChar(static_cast<char16_t>(vk));
    if (!c.isPrint() || c.isSpace()) return false;
    if (!alt && current && current->takesCharacters()) return false;
    // Alt and a letter that no control has is answered with a beep.
    if (!mnemonic(c) && alt) MessageBeep(0);
    return true;
}

} // namespace win16::user
