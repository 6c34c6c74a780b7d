// A dialog: a top-level window of controls whose messages go to a dialog
// procedure, and what the platform's default dialog procedure does when
// that procedure leaves a message alone. The keyboard interface of
// IsDialogMessage (Tab, arrows, mnemonics, Enter, Esc, F1) is in dialog_keys.cpp.
#pragma once

#define WIN16_GATE user
#include "win16/module_gate.h"

#include "win16/user/control.h"
#include "win16/user/window.h"

#include <functional>
#include <memory>
#include <vector>

namespace win16::user {

using DialogProcedure = std::function<BOOL(HWND, UINT, WPARAM, LPARAM)>;

class Dialog : public Window {
  public:
    Dialog(DialogProcedure procedure, DWORD style, const QString &caption);

    // Adds a control made for this dialog (its widget a child of
    // surface()); the dialog watches its widget for notifications.
    HWND addControl(std::unique_ptr<Control> control);
    // The dialog's client area, where its controls are: the top-level
    // widget itself, or the part inside the caption the dialog draws
    // (dialog_caption.h).
    QWidget *surface() const { return surface_; }
    Control *control(int16_t id) const;
    std::vector<Control *> controls() const;
    // Controls notify with WM_COMMAND only from WM_INITDIALOG on.
    void startNotifying() { notifying_ = true; }

    LRESULT deliver(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT defaultProcedure(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool takesKey(const QKeyEvent &event) const override;
    QWidget *keyTarget() const override;

    // IsDialogMessage's keys; true when the message was one of them.
    bool handleKey(const MSG &msg);
    // Moves the focus as the dialog manager does (an edit field's text is
    // selected).
    void focus(Control *control);
    Control *focusedControl() const;
    // The focus on a greyed control, which Qt's focus cannot be: the
    // dialog keeps it until the focus moves elsewhere or the control is
    // enabled, when it takes Qt's focus.
    void parkFocus(Control *control);
    void unparkFocus();
    void controlEnabled(Control *control);
    // Where Tab first lands: the first tab stop, a radio group's checked
    // button in place of the group's first one.
    Control *firstTabStop() const;
    // The focus has moved to another control: the default-button border
    // goes to the focused push button, or back to the default button when
    // the focus is elsewhere.
    void focusMoved();

    // Whether a modal loop runs the dialog.
    void setModal(bool modal) { modal_ = modal; }
    bool modal() const { return modal_; }
    // What F1 does in the dialog, as its class says (none: nothing).
    void setHelpKey(std::function<bool(Dialog &)> helpKey) { helpKey_ = std::move(helpKey); }
    // Presses the button of that id as its click does (nothing when it is
    // not usable); without such a button the dialog gets the command.
    void command(int16_t id);
    void end(int16_t result);
    bool ended() const { return ended_; }
    int16_t result() const { return result_; }
    DWORD style() const { return style_; }

  protected:
    void attached() override;

  private:
    void clicked(HWND control);
    void notify(HWND control, WORD code);
    Control *nextTabStop(Control *from, bool backward) const;
    Control *nextInGroup(Control *from, bool backward) const;
    // The controls of c's group: from the WS_GROUP control at or before it
    // to the next one.
    std::vector<Control *> groupOf(Control *c) const;
    // Whether Tab stops at c. A group's radio buttons are one stop: the
    // checked one, or while none is, the first with WS_TABSTOP.
    bool isTabStop(Control *c) const;
    Control *afterMnemonicStatic(Control *label) const;
    bool mnemonic(QChar key);
    bool help();

    DialogProcedure procedure_;
    DWORD style_;
    QPointer<QWidget> surface_;
    std::vector<HWND> controls_;
    bool notifying_ = false;
    HWND parkedFocus_ = 0;
    struct FocusWatch : QObject {
        explicit FocusWatch(Dialog &d) : dialog(d) {}
        bool eventFilter(QObject *watched, QEvent *event) override;
        Dialog &dialog;
    } focusWatch_{*this};
    bool ended_ = false;
    bool modal_ = false;
    std::function<bool(Dialog &)> helpKey_;
    int16_t result_ = 0;
};

} // namespace win16::user
