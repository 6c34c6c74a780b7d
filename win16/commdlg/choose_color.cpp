// ChooseColor: the common Color dialog, realised with Qt's colour dialog
// run in the program's own message loop (qt_dialog_loop.h). It starts at
// rgbResult with CC_RGBINIT, shows the program's sixteen custom colours
// and hands back the ones the user changed, and gives the colour chosen
// in rgbResult.
#include "win16/commdlg.h"
#include "win16/commdlg/choose_color.h"
#include "win16/commdlg/qt_dialog_loop.h"
#include "win16/journal/journal.h"
#include "win16/user/window.h"

#include <QColorDialog>

#include <string>

namespace {

QColor qColor(COLORREF c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

COLORREF colorRef(const QColor &c) {
    return RGB(c.red(), c.green(), c.blue());
}

} // namespace

BOOL ChooseColor(CHOOSECOLOR *lpcc) {
    if (!lpcc || lpcc->lStructSize < sizeof(CHOOSECOLOR)) return FALSE;
    win16::journal::record("ChooseColor " + std::to_string(lpcc->rgbResult));
    using win16::user::findWindow;
    win16::user::Window *owner = findWindow(win16::user::topLevelOf(lpcc->hwndOwner));
    QColorDialog dialog(owner && owner->widget() ? owner->widget()->window() : nullptr);
    dialog.setObjectName(QString::fromLatin1(win16::commdlg::kColorDialogName));
    dialog.setWindowTitle(QStringLiteral("Color"));
    // Qt's own dialog, the same everywhere, run in the program's loop.
    dialog.setOptions(QColorDialog::DontUseNativeDialog);
    if (lpcc->lpCustColors)
        for (int i = 0; i < 16; ++i)
            QColorDialog::setCustomColor(i, qColor(lpcc->lpCustColors[i]));
    dialog.setCurrentColor(lpcc->Flags & CC_RGBINIT ? qColor(lpcc->rgbResult) : QColor(Qt::black));
    const bool chosen = win16::commdlg::runQtDialog(dialog) == QDialog::Accepted;
    if (lpcc->lpCustColors)
        for (int i = 0; i < 16; ++i)
            lpcc->lpCustColors[i] = colorRef(QColorDialog::customColor(i));
    if (!chosen) return FALSE;
    lpcc->rgbResult = colorRef(dialog.selectedColor());
    return TRUE;
}
