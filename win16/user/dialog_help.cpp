/*
 * Keeps a single process-wide help provider that dialogHelp consults, and lets helpTopicOf bind a
 * dialog's F1 key to a named topic.
 */
#include "win16/user/dialog_help.h"

#include "win16/user/dialog.h"

namespace win16::user {
namespace {
DialogHelpProvider &provider() {
    static DialogHelpProvider p;
    return p;
}
} // namespace

void provideDialogHelp(DialogHelpProvider p) {
    provider() = std::move(p);
}

bool dialogHelp(HWND owner, const QString &topic) {
    // With no provider set, the answer is false.
    return provider() && provider()(owner, topic);
}

void helpTopicOf(HWND hDlg, const QString &topic) {
    if (auto *dialog = findWindowAs<Dialog>(hDlg))
        dialog->setHelpKey([topic](Dialog &d) {
            dialogHelp(d.handle(), topic);
            return true;
        });
}

} // namespace win16::user
