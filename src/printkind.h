// Printing the engine's papers at their true size: what the printer's
// context says of its sheet, the queue's stored calibration, the document
// made for them, and its hand-over to the printer.
#pragma once

#include "win16/windows.h"

#include "paper/ink.h"
#include "paper/kind.h"
#include "paper/options.h"
#include "paper/sheet.h"
#include "paper/write/pdf.h"
#include "tools/rulivane-render/calibration_store.h"

#include <optional>

#include <string>

// The printer's sheet in mm and the edges of it that it cannot print on.
struct PRINTERPAGE {
    double Width, Height;
    paper::Edges Edges;
};

// The printer's name that pd.hDevNames holds; FALSE when there is none
// (or it is longer than cbQueue allows).
BOOL GetPrinterQueue(LPSTR lpszQueue, int16_t cbQueue);
// The printer's context asks for a sheet of that size (mm, landscape when
// wider than tall) for its next document; FALSE when it cannot.
BOOL PutOnSheet(HDC hdc, const paper::SheetSize &size);
// What the printer's context says of its sheet.
BOOL GetPrinterPage(HDC hdc, PRINTERPAGE *pPage);
// The correction the calibration store keeps for the queue; none, with
// *pProblem empty, when it keeps none, or with *pProblem saying why when the
// store cannot be used or read.
std::optional<calibration::Correction> StoredCorrection(LPCSTR lpszQueue, std::string *pProblem);
// The stretch the calibration store keeps for the queue; none when the
// queue is not calibrated or the store cannot be used.
paper::PageScale StoredScale(LPCSTR lpszQueue, BOOL bWide);
// The kind's paper of those values as one page of PDF for the printer's
// sheet: its margin widened to what the printer can print, stretched by
// scale. Throws paper::Error for values that make no paper there.
std::string PageDocument(const paper::Kind &kind, paper::Values values, const PRINTERPAGE &page,
                         paper::PageScale scale);
// Hands the document to the printer's context in the pieces PASSTHROUGH
// takes.
BOOL PassDocument(HDC hdc, const std::string &document);
