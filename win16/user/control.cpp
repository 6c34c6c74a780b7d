/*
 * Builds the dialog manager's view of one template control. The constructor sorts the control by
 * the Qt widget that shows it and by the low style bits. Text, check state and mnemonic are then
 * read and written through whichever Qt widget class it turns out to be. Each message first goes
 * through controlMessage; keys left over are replayed into the widget, and Alt+F4 becomes a close
 * of the owning window. Whether a key is taken is asked of the owner.
 */
#include "win16/user/control.h"

#include "win16/rc/styles.h"
#include "win16/user/accessibility.h"
#include "win16/user/dialog.h"
#include "win16/user/activity.h"
#include "win16/user/control_messages.h"
#include "win16/user/key_state.h"
#include "win16/user/standard_controls.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <strings.h>

namespace win16::user {

Control::Control(HWND dialog, const rc::ControlTemplate &t, QWidget *widget)
    : Window(Kind::Control), id_(t.id), style_(t.style) {
    setOwner(dialog);
    setWidget(widget, false);
    // The low four bits of a button style pick its kind, e.g. BS_AUTORADIOBUTTON or
    // BS_DEFPUSHBUTTON; only button kinds are compared against it.
    uint32_t kind = t.style & 0xF;
    // Matched without regard to case, so "button" and "Button" both count.
    bool button = !strcasecmp(t.className.c_str(), "BUTTON");
    if (qobject_cast<QRadioButton *>(widget)) {
        type_ = Type::RadioButton;
        automatic_ = kind == BS_AUTORADIOBUTTON;
    } else if (qobject_cast<QCheckBox *>(widget)) {
        type_ = Type::CheckBox;
        automatic_ = kind == BS_AUTOCHECKBOX || kind == BS_AUTO3STATE;
    } else if (qobject_cast<QPushButton *>(widget)) {
        type_ = Type::PushButton;
        defaultButton_ = kind == BS_DEFPUSHBUTTON;
    } else if (qobject_cast<QGroupBox *>(widget) || (button && kind == BS_GROUPBOX)) {
        type_ = Type::GroupBox;
    } else if (qobject_cast<QLineEdit *>(widget)) {
        type_ = Type::Edit;
    } else if (qobject_cast<QListWidget *>(widget)) {
        type_ = Type::ListBox;
    } else if (qobject_cast<QComboBox *>(widget)) {
        type_ = Type::ComboBox;
    } else if (qobject_cast<QScrollBar *>(widget)) {
        type_ = Type::ScrollBar;
    } else if (qobject_cast<QLabel *>(widget) || dynamic_cast<StaticControl *>(widget)) {
        type_ = Type::Static;
    }
}

bool Control::usable() const {
    QWidget *w = widget();
    return w && w->isEnabled() && !w->isHidden();
}

bool Control::takesCharacters() const {
    return type_ == Type::Edit || type_ == Type::ListBox || type_ == Type::ComboBox;
}

QChar Control::mnemonic() const {
    // An SS_NOPREFIX static shows '&' literally and so has no mnemonic, unless its widget is a
    // QLabel, where the text is still scanned.
    if (type_ == Type::Static && (style_ & SS_NOPREFIX) && !qobject_cast<QLabel *>(widget()))
        return {};
    QString t = text();
    // "&&" is a literal ampersand and is skipped as a pair: "Save && &Exit" yields 'E'. A trailing
    // '&' with no letter after it yields none, because the loop stops one short of the end.
    for (int i = 0; i + 1 < t.size(); ++i) {
        if (t.at(i) != '&') continue;
        if (t.at(i + 1) == '&') {
            ++i;
            continue;
        }
        return t.at(i + 1).toUpper();
    }
    return {};
}

QString Control::text() const {
    QWidget *w = widget();
    if (!w) return {};
    // QAbstractButton covers push, check and radio buttons alike.
    if (auto *b = qobject_cast<QAbstractButton *>(w)) return b->text();
    if (auto *e = qobject_cast<QLineEdit *>(w)) return e->text();
    if (auto *l = qobject_cast<QLabel *>(w)) return l->text();
    if (auto *s = dynamic_cast<StaticControl *>(w)) return s->text();
    if (auto *g = qobject_cast<QGroupBox *>(w)) return g->title();
    if (auto *c = qobject_cast<QComboBox *>(w)) return c->currentText();
    return {};
}

void Control::setText(const QString &text) {
    QWidget *w = widget();
    if (!w) return;
    if (auto *b = qobject_cast<QAbstractButton *>(w)) {
        b->setText(text);
        // Qt would turn an '&' in the text into a button shortcut. Clearing it leaves Alt+letter
        // to the dialog's own mnemonic handling.
        b->setShortcut(QKeySequence()); // mnemonics are the dialog manager's
    } else if (auto *e = qobject_cast<QLineEdit *>(w)) {
        e->setText(text);
    } else if (auto *l = qobject_cast<QLabel *>(w)) {
        l->setText(text);
        // The dialog's fields are named again after a label's text changes; nothing happens when
        // the owner is not a Dialog.
        if (auto *dialog = findWindowAs<Dialog>(owner())) nameFields(*dialog);
    } else if (auto *s = dynamic_cast<StaticControl *>(w)) {
        s->setText(text);
        if (auto *dialog = findWindowAs<Dialog>(owner())) nameFields(*dialog);
    } else if (auto *g = qobject_cast<QGroupBox *>(w)) {
        g->setTitle(text);
    } else if (auto *c = qobject_cast<QComboBox *>(w); c && c->isEditable()) {
        c->setEditText(text);
    }
}

UINT Control::checkState() const {
    auto *b = qobject_cast<QAbstractButton *>(widget());
    // Answers 0 for no widget or a button that cannot be checked, and 2 for a partially checked
    // box.
    if (!b || !b->isCheckable()) return 0;
    if (auto *c = qobject_cast<QCheckBox *>(b); c && c->checkState() == Qt::PartiallyChecked)
        return 2;
    return b->isChecked() ? 1 : 0;
}

void Control::setCheckState(UINT state) {
    auto *b = qobject_cast<QAbstractButton *>(widget());
    if (!b || !b->isCheckable()) return;
    // State 2 on a check box without a third state, or any other nonzero value, simply checks it.
    if (auto *c = qobject_cast<QCheckBox *>(b); c && state == 2 && c->isTristate()) {
        c->setCheckState(Qt::PartiallyChecked);
        return;
    }
    b->setChecked(state != 0);
}

LRESULT Control::deliver(UINT message, WPARAM wParam, LPARAM lParam) {
    Activity activity;
    return defaultProcedure(message, wParam, lParam);
}

LRESULT Control::defaultProcedure(UINT message, WPARAM wParam, LPARAM lParam) {
    // Text, combo box and static messages answered there never reach the key replay below.
    if (auto answer = controlMessage(*this, message, wParam, lParam)) return *answer;
    switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
        // Keys the dialog manager did not use are fed back to the Qt widget so it reacts as to the
        // real key.
        replayKeyMessage(widget(), message, wParam, lParam);
        return 0;
    case WM_SYSKEYDOWN:
        // Alt+F4 closes the window the control is in.
        if (wParam == VK_F4) return SendMessage(owner(), WM_SYSCOMMAND, SC_CLOSE, 0);
        replayKeyMessage(widget(), message, wParam, lParam);
        return 0;
    default:
        // Every other message answers 0.
        return 0;
    }
}

bool Control::takesKey(const QKeyEvent &event) const {
    // Takes the key only when the owning window exists and takes it itself.
    Window *dialog = findWindow(owner());
    return dialog && dialog->takesKey(event);
}

} // namespace win16::user
