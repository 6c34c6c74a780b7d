// What the common print dialogs do to the controls of the program's
// templates, by control id: texts, visibility, enabled state, the lists of
// the drop-down boxes, the orientation picture. They speak to the controls
// as any program does, through USER's calls and the controls' messages.
#pragma once

#define WIN16_GATE commdlg
#include "win16/module_gate.h"

#include "win16/commdlg.h"
#include "win16/rc/resources.h"
#include "win16/winuser.h"

#include <QPageLayout>
#include <QStringList>

namespace win16::commdlg {

// The control ids the common print dialogs look for in a template.
namespace id {
inline constexpr int16_t kPrinterText = 1088; // Print: the printer; Setup: the default one
inline constexpr int16_t kAll = 1056, kSelection = 1057, kPages = 1058;
inline constexpr int16_t kFromText = 1089, kFrom = 1152, kToText = 1090, kTo = 1153;
inline constexpr int16_t kQualityText = 1091, kQuality = 1136;
inline constexpr int16_t kCopiesText = 1092, kCopies = 1154;
inline constexpr int16_t kPrintToFile = 1040, kCollate = 1041;
inline constexpr int16_t kSetup = 1024, kHelp = 1038;
// The set-up dialog.
inline constexpr int16_t kDefaultPrinter = 1058, kSpecificPrinter = 1059, kPrinters = 1136;
inline constexpr int16_t kPortrait = 1056, kLandscape = 1057, kOrientationPicture = 1084;
inline constexpr int16_t kSizeText = 1089, kSize = 1137, kSourceText = 1090, kSource = 1138;
inline constexpr int16_t kOptions = 1024;
} // namespace id

// The notification of a drop-down list whose selection the user changed.
inline constexpr WORD kSelectionChanged = 1; // CBN_SELCHANGE
inline WORD notificationOf(LPARAM lParam) {
    return HIWORD(lParam);
}

// The template as the dialogs show it: the printer's text, when it is a
// static control, cut short in the middle where it does not fit, the whole
// text then its tooltip and read out whole by a screen reader.
rc::DialogTemplate withElidedPrinterText(const rc::DialogTemplate &t);

void setControlText(HWND hDlg, int16_t id, const QString &text);
void showControl(HWND hDlg, int16_t id, bool visible);
void enableControl(HWND hDlg, int16_t id, bool enabled);
bool isEnabled(HWND hDlg, int16_t id);
bool isChecked(HWND hDlg, int16_t id);
// Fills a drop-down list and selects one entry (none for -1).
void fillList(HWND hDlg, int16_t id, const QStringList &entries, int selected);
// The selected entry, -1 for none.
int listSelection(HWND hDlg, int16_t id);
// Shows a sheet upright or turned in the picture control.
void showOrientation(HWND hDlg, int16_t id, QPageLayout::Orientation orientation);

} // namespace win16::commdlg
