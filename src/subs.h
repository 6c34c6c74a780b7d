// The program's subroutines: settings file, error box, painting, printing,
// help contexts.
#pragma once

#include "win16/windows.h"

#include "paper/kind.h"
#include "paper/options.h"

#include <string>
#include <vector>

// Fixes szIniFile, the settings file's path, for the whole run: done first
// thing at start-up.
void InitIniFile(void);
void GetDefaults(void);
void SaveDefaults(void);
// Writes OPTIONS/SAVE with the value of Save; done at every exit.
void SaveSaveFlag(void);
// The settings file's [PAPER]: the kind shown (KIND=) and its fields, read
// at start after GetDefaults, written at exit with the rest when Save is on.
void GetPaperDefaults(void);
void SavePaperDefaults(void);
void ValueError(HWND hDlg);
void NamePaper(HWND hwnd);
std::string KindName(int16_t i, const paper::Values &values);
// Mnemonics: the one a text has, marked in taken (36 flags: A to Z, 0 to
// 9); and texts given one each that taken does not hold yet, as many as
// their letters allow.
void TakeMnemonic(LPCSTR lpszText, BYTE *taken);
std::vector<std::string> WithMnemonics(const std::vector<std::string> &texts, BYTE *taken);
void Paint(HWND hwnd);
void Print(void);
// One sheet printed: the window's own paper (pKind NULL) or the engine's
// of that kind and values, corrected when bCorrected; TRUE once it went to
// the printer.
BOOL PrintSheet(const paper::Kind *pKind, const paper::Values *pValues, BOOL bCorrected,
                LPCSTR lpszDocName);
// The paper of that kind and values as the document pd.hDC prints: on the
// sheet the values name (the context is reset to it) or the printer's,
// corrected by the printer's stored calibration when bCorrected. A paper
// that cannot be made there is told in a box: FALSE.
BOOL KindDocument(const paper::Kind &kind, const paper::Values &values, BOOL bCorrected,
                  std::string &document);
void PrintSetup(void);
// File > Calibrate Printer...: prints the calibration sheet on the chosen
// printer, then keeps what was measured on it for that printer.
void CalibratePrinter(void);
// File > Export...: the paper shown, as a PDF, SVG or PNG file.
void ExportPaper(void);
DWORD GetContextId(WPARAM wParam);
