/*
 * Implements a dialog window. A DialogWidget surface holds the controls, wrapped in a self-drawn
 * caption frame when dialogs draw their own caption. addControl registers each control, watches
 * its focus, and turns its Qt signals into WM_COMMAND notifications to the dialog procedure.
 * Messages go to that procedure first, and to the default dialog procedure only when it leaves
 * them. Focus includes a parked focus on a greyed control that Qt cannot focus. Each focus move
 * passes the default-button border on. Notifications wait for startNotifying and stop after end or
 * while the dialog is being destroyed.
 */
#include "win16/user/dialog.h"

#include "win16/rc/styles.h"
#include "win16/user/activity.h"
#include "win16/user/dialog_caption.h"
#include "win16/user/message_queue.h"
#include "win16/user/top_level.h"
#include "win16/user/window_manager.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace win16::user {
namespace {

// These notification codes go in the high word of WM_COMMAND's lParam.
constexpr WORD kButtonClicked = 0;   // BN_CLICKED
constexpr WORD kEditChange = 0x0300; // EN_CHANGE
constexpr WORD kListSelChange = 1;   // LBN_SELCHANGE, CBN_SELCHANGE
constexpr WORD kListDoubleClick = 2; // LBN_DBLCLK
constexpr WORD kComboEditChange = 5; // CBN_EDITCHANGE

class DialogWidget : public QWidget {
  public:
    explicit DialogWidget(Dialog &dialog) : dialog_(dialog) {}

  protected:
    void closeEvent(QCloseEvent *event) override {
        // The system menu's Close: the dialog procedure decides.
        event->ignore();
        requestClose(dialog_.handle());
    }

  private:
    Dialog &dialog_;
};

Qt::WindowFlags flagsFor(DWORD style) {
    // A dialog's frame never has minimise and maximise buttons.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint;
    // WS_CAPTION is two style bits, border and dialog frame; a title bar needs both.
    if ((style & WS_CAPTION) == WS_CAPTION) {
        flags |= Qt::WindowTitleHint;
        if (style & WS_SYSMENU) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    } else {
        flags |= Qt::FramelessWindowHint;
    }
    return flags;
}
} // namespace

Dialog::Dialog(DialogProcedure procedure, DWORD style, const QString &caption)
    : Window(Kind::Dialog), procedure_(std::move(procedure)), style_(style) {
    auto *surface = new DialogWidget(*this);
    surface_ = surface;
    const bool captioned = (style & WS_CAPTION) == WS_CAPTION;
    QWidget *top = surface;
    // The frame's own close button asks for a close just as the system menu's Close does.
    if (captioned && dialogsDrawTheirCaption())
        top = frameWithCaption(surface, style & WS_SYSMENU, [this] { requestClose(handle()); });
    else
        surface->setWindowFlags(flagsFor(style));
    // A dialog that shows no caption goes by the program's name in the
    // window manager's lists.
    top->setWindowTitle(captioned ? caption : QGuiApplication::applicationDisplayName());
    // A close does not delete the top widget.
    top->setAttribute(Qt::WA_DeleteOnClose, false);
    setWidget(top, true);
}

void Dialog::attached() {
    tag(surface_);
}

HWND Dialog::addControl(std::unique_ptr<Control> control) {
    QWidget *w = control->widget();
    HWND hctl = addWindow(std::move(control));
    // A control that could not be added gets 0 and no signal connections.
    if (!hctl) return 0;
    controls_.push_back(hctl);
    // focusWatch_ sees every FocusIn of the control's widget.
    w->installEventFilter(&focusWatch_);
    if (auto *button = qobject_cast<QAbstractButton *>(w)) {
        // With surface() as context, the connection goes away when the surface is destroyed.
        QObject::connect(button, &QAbstractButton::clicked, surface(),
                         [this, hctl] { clicked(hctl); });
    } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
        QObject::connect(edit, &QLineEdit::textChanged, surface(),
                         [this, hctl] { notify(hctl, kEditChange); });
    } else if (auto *list = qobject_cast<QListWidget *>(w)) {
        QObject::connect(list, &QListWidget::currentRowChanged, surface(),
                         [this, hctl] { notify(hctl, kListSelChange); });
        QObject::connect(list, &QListWidget::itemDoubleClicked, surface(),
                         [this, hctl] { notify(hctl, kListDoubleClick); });
    } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
        // activated is emitted only for the user's choice, so a choice the program makes does not
        // notify.
        QObject::connect(combo, &QComboBox::activated, surface(),
                         [this, hctl] { notify(hctl, kListSelChange); });
        QObject::connect(combo, &QComboBox::editTextChanged, surface(),
                         [this, hctl] { notify(hctl, kComboEditChange); });
    }
    return hctl;
}

Control *Dialog::control(int16_t id) const {
    // Linear search in the order of adding; with duplicate ids the first control wins.
    for (HWND h : controls_)
        if (auto *c = findWindowAs<Control>(h); c && c->id() == id) return c;
    return nullptr;
}

std::vector<Control *> Dialog::controls() const {
    std::vector<Control *> list;
    for (HWND h : controls_)
        if (auto *c = findWindowAs<Control>(h)) list.push_back(c);
    return list;
}

void Dialog::clicked(HWND hctl) {
    Activity activity;
    auto *c = findWindowAs<Control>(hctl);
    if (!c) return;
    // An automatic radio button checks itself and clears the others of
    // its group.
    if (c->type() == Control::Type::RadioButton && c->automatic() && c->checkState()) {
        auto list = controls();
        auto self = std::find(list.begin(), list.end(), c);
        auto first = self;
        // Walks back to the group's WS_GROUP control. With A(WS_GROUP) B C D(WS_GROUP), a click on
        // C starts at A and clears A and B, stopping at D.
        while (first != list.begin() && !(*first)->startsGroup())
            --first;
        for (auto it = first; it != list.end(); ++it) {
            if (it != first && (*it)->startsGroup()) break;
            if (*it != c && (*it)->type() == Control::Type::RadioButton) (*it)->setCheckState(0);
        }
    }
    notify(hctl, kButtonClicked);
}

void Dialog::notify(HWND hctl, WORD code) {
    // No notification goes out before startNotifying, after end, or while the dialog is being
    // destroyed.
    if (!notifying_ || ended_ || destroying()) return;
    auto *c = findWindowAs<Control>(hctl);
    if (!c) return;
    Activity activity;
    // The low word holds the control's handle and the high word the code: handle 0x12 with
    // EN_CHANGE gives 0x03000012. wParam carries the id.
    LPARAM lParam =
        static_cast<LPARAM>(static_cast<DWORD>(hctl) | (static_cast<DWORD>(code) << 16));
    SendMessage(handle(), WM_COMMAND, static_cast<WPARAM>(c->id()), lParam);
}

LRESULT Dialog::deliver(UINT message, WPARAM wParam, LPARAM lParam) {
    Activity activity;
    BOOL handled = procedure_ ? procedure_(handle(), message, wParam, lParam) : FALSE;
    // WM_INITDIALOG's answer goes back as the procedure gave it, with no default handling.
    if (message == WM_INITDIALOG || handled) return handled;
    return defaultProcedure(message, wParam, lParam);
}

LRESULT Dialog::defaultProcedure(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CLOSE: {
        // Close is Cancel, unless Cancel is there and greyed.
        Control *cancel = control(IDCANCEL);
        // When the dialog has a Cancel button that is greyed, Close does nothing.
        if (cancel && !cancel->usable()) return 0;
        LPARAM l = cancel ? static_cast<LPARAM>(cancel->handle()) : 0;
        // The command is posted, so it arrives after the current message; lParam is Cancel's
        // handle, or 0 without one.
        postToQueue(handle(), WM_COMMAND, IDCANCEL, l);
        return 0;
    }
    case WM_SYSCOMMAND:
    case WM_SYSKEYDOWN:
        // System commands and Alt keys get the plain window handling; every other message answers
        // 0.
        return Window::defaultProcedure(message, wParam, lParam);
    default:
        return 0;
    }
}

QWidget *Dialog::keyTarget() const {
    // Keys go to the focused control's widget, or else to the dialog's top widget.
    if (Control *c = focusedControl()) return c->widget();
    return widget();
}

Control *Dialog::focusedControl() const {
    // A parked focus wins over Qt's own focus.
    if (auto *parked = findWindowAs<Control>(parkedFocus_)) return parked;
    QWidget *focus = surface() ? surface()->focusWidget() : nullptr;
    if (!focus) return nullptr;
    auto *c = findWindowAs<Control>(windowOfWidget(focus));
    // Only a control owned by this dialog counts as its focus.
    return c && c->owner() == handle() ? c : nullptr;
}

bool Dialog::FocusWatch::eventFilter(QObject *, QEvent *event) {
    if (event->type() != QEvent::FocusIn) return false;
    // A click moves the focus away from a greyed control that held it.
    if (static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason)
        dialog.parkedFocus_ = 0;
    dialog.focusMoved();
    // Returning false lets the widget still receive the event.
    return false;
}

void Dialog::unparkFocus() {
    parkedFocus_ = 0;
}

void Dialog::parkFocus(Control *c) {
    // Qt's focus is cleared so that only the greyed control holds the dialog's focus.
    if (QWidget *current = surface()->focusWidget()) current->clearFocus();
    parkedFocus_ = c->handle();
    focusMoved();
}

void Dialog::controlEnabled(Control *c) {
    // The enabled control takes Qt's focus; the reason used leaves it parked, which is harmless
    // because it is now the focused control anyway.
    if (c->handle() == parkedFocus_ && c->widget()) c->widget()->setFocus(Qt::OtherFocusReason);
}

void Dialog::focus(Control *c) {
    if (!c || !c->widget()) return;
    parkedFocus_ = 0;
    QWidget *w = c->widget();
    // The top window is activated so that setFocus gives real keyboard focus when the dialog is
    // shown but inactive.
    if (QWidget *top = w->window(); top->isVisible() && !top->isActiveWindow())
        top->activateWindow();
    w->setFocus(Qt::TabFocusReason);
    focusMoved();
    if (auto *edit = qobject_cast<QLineEdit *>(w)) edit->selectAll();
    if (auto *combo = qobject_cast<QComboBox *>(w); combo && combo->lineEdit())
        combo->lineEdit()->selectAll();
}

Control *Dialog::firstTabStop() const {
    // Controls are walked in the order they were added.
    for (Control *c : controls())
        if (isTabStop(c)) return c;
    return nullptr;
}

void Dialog::focusMoved() {
    Control *focused = focusedControl();
    Control *border = nullptr;
    // A focused push button takes the border; otherwise it goes to the first BS_DEFPUSHBUTTON
    // control.
    if (focused && focused->type() == Control::Type::PushButton) {
        border = focused;
    } else {
        for (Control *c : controls())
            if (c->isDefaultButton()) {
                border = c;
                break;
            }
    }
    // Every push button's default flag is set, so at most one carries the border.
    for (Control *c : controls())
        if (auto *button = qobject_cast<QPushButton *>(c->widget()))
            button->setDefault(c == border);
}

void Dialog::end(int16_t result) {
    // Only records the end and its result; nothing is hidden or destroyed here.
    ended_ = true;
    result_ = result;
}

} // namespace win16::user
