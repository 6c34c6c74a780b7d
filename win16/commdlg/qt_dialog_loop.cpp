/*
 * Runs a QDialog as application-modal by pumping the program's own GetMessage loop. The loop stops
 * when the dialog's finished signal fires, when the dialog is destroyed, or when a quit message
 * arrives.
 */
#include "win16/commdlg/qt_dialog_loop.h"

#include "win16/user/message_queue.h"
#include "win16/commdlg.h"
#include "win16/winuser.h"

#include <QDialog>
#include <QPointer>

namespace win16::commdlg {

int runQtDialog(QDialog &dialog) {
    bool finished = false;
    int result = QDialog::Rejected;
    // Dispatching a message may destroy the dialog. The QPointer becomes null when that happens,
    // so the loop stops and nothing touches the deleted dialog.
    QPointer<QDialog> guard(&dialog);
    auto connection = QObject::connect(&dialog, &QDialog::finished, [&](int r) {
        finished = true;
        result = r;
        // Wakes the loop below, which may be waiting for a message.
        user::postToQueue(0, WM_NULL, 0, 0);
    });
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
    MSG msg;
    while (!finished && guard) {
        if (!GetMessage(&msg, 0, 0, 0)) {
            // The quit is posted again so the program's outer loop sees it too.
            PostQuitMessage(static_cast<int16_t>(msg.wParam));
            if (guard) dialog.reject();
            break;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    // The lambda refers to this function's locals, so it is disconnected before they go out of
    // scope.
    QObject::disconnect(connection);
    if (guard) dialog.hide();
    return finished ? result : static_cast<int>(QDialog::Rejected);
}

} // namespace win16::commdlg
