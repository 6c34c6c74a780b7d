// The dialog calls of the program: DialogBox with its modal loop,
// CreateDialog, EndDialog, IsDialogMessage and the calls on controls.
#include "win16/kernel/far_pointer.h"
#include "win16/kernel/global_memory.h"
#include "win16/user/activity.h"
#include "win16/user/dialog_manager.h"
#include "win16/user/dialog_template.h"
#include "win16/user/message_queue.h"
#include "win16/user/overlapped_window.h"
#include "win16/user/top_level.h"

#include <QAbstractButton>

#include <cctype>
#include <string>

namespace win16::user {
namespace {
DialogProcedure procedureOf(DLGPROC proc) {
    if (!proc) return {};
    return [proc](HWND h, UINT m, WPARAM w, LPARAM l) { return proc(h, m, w, l); };
}

Control *controlOf(HWND hDlg, int16_t id) {
    auto *dialog = findWindowAs<Dialog>(hDlg);
    return dialog ? dialog->control(id) : nullptr;
}
} // namespace

int16_t runModalDialog(HWND hDlg, const std::function<void()> &shown) {
    auto *dialog = findWindowAs<Dialog>(hDlg);
    if (!dialog) return -1;
    // The dialog object stays valid through the loop even if the dialog
    // procedure destroys the window.
    Activity activity;
    dialog->setModal(true);
    HWND owner = dialog->owner();
    Window *ownerWindow = findWindow(owner);
    bool disabledOwner = ownerWindow && ownerWindow->widget() && ownerWindow->widget()->isEnabled();
    if (disabledOwner) EnableWindow(owner, FALSE);
    if (!dialog->ended()) {
        // Told to the window manager as a modal dialog of its owner: a
        // frame without minimise and maximise buttons, kept with its owner.
        if (!dialog->widget()->isVisible()) dialog->widget()->setWindowModality(Qt::WindowModal);
        dialog->widget()->show();
        bringToFront(dialog->widget());
        if (shown) shown();
    }
    while (!dialog->ended() && !dialog->destroying()) {
        MSG msg;
        if (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                PostQuitMessage(static_cast<int16_t>(msg.wParam));
                break;
            }
            if (!IsDialogMessage(hDlg, &msg)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
            continue;
        }
        if (owner && !(dialog->style() & 0x100L /* DS_NOIDLEMSG */))
            SendMessage(owner, WM_ENTERIDLE, MSGF_DIALOGBOX, hDlg);
        if (dialog->ended() || dialog->destroying() || !queueEmpty()) continue;
        waitForInput();
    }
    int16_t result = dialog->ended() ? dialog->result() : -1;
    // The owner comes back before the dialog goes, so that it is the
    // window that gets activated.
    if (disabledOwner && findWindow(owner)) EnableWindow(owner, TRUE);
    if (!dialog->destroying()) destroyWindow(hDlg);
    if (Window *o = findWindow(owner); o && o->widget()) o->widget()->window()->activateWindow();
    return result;
}

int16_t dialogBoxIndirect(const rc::DialogTemplate &t, HWND owner, DialogProcedure procedure,
                          LPARAM initParam) {
    HWND hDlg = createDialogIndirect(t, owner, std::move(procedure), initParam, true);
    if (!hDlg) return -1;
    return runModalDialog(hDlg);
}

} // namespace win16::user

using namespace win16::user;

int16_t DialogBox(HINSTANCE, LPCSTR lpTemplate, HWND hWndParent, DLGPROC lpDialogFunc) {
    const win16::rc::DialogTemplate *t = win16::rc::findDialog(lpTemplate);
    if (!t) return -1;
    return dialogBoxIndirect(*t, hWndParent, procedureOf(lpDialogFunc), 0);
}

int16_t DialogBoxIndirect(HINSTANCE, HGLOBAL hDialogTemplate, HWND hWndParent,
                          DLGPROC lpDialogFunc) {
    const auto t = readDialogTemplate(win16::kernel::globalBlock(hDialogTemplate));
    if (!t) return -1;
    return dialogBoxIndirect(*t, hWndParent, procedureOf(lpDialogFunc), 0);
}

HWND CreateDialog(HINSTANCE, LPCSTR lpTemplate, HWND hWndParent, DLGPROC lpDialogFunc) {
    const win16::rc::DialogTemplate *t = win16::rc::findDialog(lpTemplate);
    if (!t) return 0;
    return createDialogIndirect(*t, hWndParent, procedureOf(lpDialogFunc), 0, false);
}

void EndDialog(HWND hDlg, int16_t nResult) {
    auto *dialog = findWindowAs<Dialog>(hDlg);
    if (!dialog) return;
    dialog->end(nResult);
    // A modal dialog goes when its loop sees this; a modeless one only hides.
    dialog->widget()->hide();
}

BOOL IsDialogMessage(HWND hDlg, MSG *lpMsg) {
    auto *dialog = findWindowAs<Dialog>(hDlg);
    if (!dialog || !lpMsg || !lpMsg->hwnd) return FALSE;
    if (lpMsg->hwnd != hDlg) {
        Window *target = findWindow(lpMsg->hwnd);
        if (!target || target->kind() != Window::Kind::Control || target->owner() != hDlg)
            return FALSE;
    }
    // A key is for the control that has the focus when the key is taken:
    // keys typed ahead follow the focus the keys before them moved.
    if (lpMsg->message >= WM_KEYDOWN && lpMsg->message <= WM_SYSCHAR)
        if (Control *focus = dialog->focusedControl()) lpMsg->hwnd = focus->handle();
    {
        Activity activity;
        if (dialog->handleKey(*lpMsg)) return TRUE;
    }
    TranslateMessage(lpMsg);
    DispatchMessage(lpMsg);
    return TRUE;
}

HWND GetDlgItem(HWND hDlg, int16_t nIDDlgItem) {
    Control *c = controlOf(hDlg, nIDDlgItem);
    return c ? c->handle() : 0;
}

LRESULT SendDlgItemMessage(HWND hDlg, int16_t nIDDlgItem, UINT Msg, WPARAM wParam, LPARAM lParam) {
    return SendMessage(GetDlgItem(hDlg, nIDDlgItem), Msg, wParam, lParam);
}

void SetDlgItemText(HWND hDlg, int16_t nIDDlgItem, LPCSTR lpString) {
    const win16::kernel::FarLoan text(lpString ? lpString : "");
    SendDlgItemMessage(hDlg, nIDDlgItem, WM_SETTEXT, 0, text.pointer());
}

int16_t GetDlgItemText(HWND hDlg, int16_t nIDDlgItem, LPSTR lpString, int16_t nMaxCount) {
    if (!lpString || nMaxCount <= 0) return 0;
    lpString[0] = '\0';
    const win16::kernel::FarLoan buffer(lpString, static_cast<std::size_t>(nMaxCount));
    return static_cast<int16_t>(SendDlgItemMessage(
        hDlg, nIDDlgItem, WM_GETTEXT, static_cast<WPARAM>(nMaxCount), buffer.pointer()));
}

void SetDlgItemInt(HWND hDlg, int16_t nIDDlgItem, UINT uValue, BOOL bSigned) {
    long value = bSigned ? static_cast<int16_t>(uValue) : static_cast<long>(uValue);
    SetDlgItemText(hDlg, nIDDlgItem, std::to_string(value).c_str());
}

UINT GetDlgItemInt(HWND hDlg, int16_t nIDDlgItem, BOOL *lpTranslated, BOOL bSigned) {
    if (lpTranslated) *lpTranslated = FALSE;
    Control *c = controlOf(hDlg, nIDDlgItem);
    if (!c) return 0;
    // Spaces before the number, an optional minus sign when signed, the
    // digits, and nothing else but spaces after them.
    std::string text = c->text().toStdString();
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (bSigned && i < text.size() && text[i] == '-') {
        negative = true;
        ++i;
    }
    std::size_t digits = i;
    long value = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        value = value * 10 + (text[i] - '0');
        if (value > 65536) value = 65536; // already out of range; keep it from growing
        ++i;
    }
    if (i == digits) return 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    if (i != text.size()) return 0;
    if (negative) value = -value;
    if (bSigned ? (value < -32768 || value > 32767) : value > 65535) return 0;
    if (lpTranslated) *lpTranslated = TRUE;
    return static_cast<UINT>(value);
}

void CheckDlgButton(HWND hDlg, int16_t nIDButton, UINT uCheck) {
    if (Control *c = controlOf(hDlg, nIDButton)) c->setCheckState(uCheck);
}

UINT IsDlgButtonChecked(HWND hDlg, int16_t nIDButton) {
    Control *c = controlOf(hDlg, nIDButton);
    return c ? c->checkState() : 0;
}
