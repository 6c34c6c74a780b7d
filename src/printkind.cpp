// Printing the engine's papers: the sheet made at its true size for the
// printer's paper (or the sheet the paper's values name), its margin
// widened where the printer cannot print, stretched as the printer's
// stored calibration says, and handed to the printer as a document of its
// own language (PASSTHROUGH), so that nothing scales it on the way.
#include "printkind.h"

#include "global.h"
#include "kinds.h"

#include "paper/ink.h"
#include "paper/units.h"
#include "paper/write/number.h"
#include "paper/write/pdf.h"
#include "tools/rulivane-render/calibration_store.h"

#include <string.h>

#include <algorithm>
#include <cmath>
#include <vector>

// The bytes PASSTHROUGH takes at once: a WORD counts them.
#define PASSBYTES 32768

BOOL GetPrinterQueue(LPSTR lpszQueue, int16_t cbQueue) {
    DEVNAMES *lpNames;
    DWORD dwSize;

    if (cbQueue <= 0) return FALSE;
    lpszQueue[0] = '\0';
    dwSize = pd.hDevNames ? GlobalSize(pd.hDevNames) : 0;
    if (dwSize < sizeof(DEVNAMES)) return FALSE;
    lpNames = (DEVNAMES *)GlobalLock(pd.hDevNames);
    if (!lpNames) return FALSE;
    BOOL bFound = lpNames->wDeviceOffset < dwSize;
    if (bFound) {
        const char *lpDevice = (const char *)lpNames + lpNames->wDeviceOffset;
        size_t n = strnlen(lpDevice, dwSize - lpNames->wDeviceOffset);
        bFound = n > 0 && n < (size_t)cbQueue;
        if (bFound) {
            memcpy(lpszQueue, lpDevice, n);
            lpszQueue[n] = '\0';
        }
    }
    GlobalUnlock(pd.hDevNames);
    return bFound;
}

BOOL PutOnSheet(HDC hdc, const paper::SheetSize &size) {
    DEVMODE dm;

    memset(&dm, 0, sizeof dm);
    dm.dmSize = sizeof dm;
    dm.dmFields = DM_PAPERWIDTH | DM_PAPERLENGTH | DM_ORIENTATION;
    // The sheet held upright, in tenths of a millimetre.
    dm.dmPaperWidth = (int16_t)std::lround(std::min(size.width, size.height) * 10);
    dm.dmPaperLength = (int16_t)std::lround(std::max(size.width, size.height) * 10);
    dm.dmOrientation = size.width > size.height ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    return ResetDC(hdc, &dm) != 0;
}

// Device units as millimetres at the printer's resolution.
static double Millimetres(int16_t nUnits, int16_t nDpi) {
    return nUnits * 25.4 / nDpi;
}

BOOL GetPrinterPage(HDC hdc, PRINTERPAGE *pPage) {
    POINT ptSize, ptOffset;
    int16_t nDpi = (int16_t)GetDeviceCaps(hdc, LOGPIXELSX);
    int16_t cxArea = (int16_t)GetDeviceCaps(hdc, HORZRES);
    int16_t cyArea = (int16_t)GetDeviceCaps(hdc, VERTRES);

    if (nDpi <= 0 || Escape(hdc, GETPHYSPAGESIZE, 0, NULL, &ptSize) <= 0 ||
        Escape(hdc, GETPRINTINGOFFSET, 0, NULL, &ptOffset) <= 0 || ptSize.x <= 0 || ptSize.y <= 0)
        return FALSE;
    // The sheet to a tenth of a millimetre, which every named sheet is: the
    // device units are whole and a sheet is not.
    pPage->Width = std::round(Millimetres(ptSize.x, nDpi) * 10) / 10;
    pPage->Height = std::round(Millimetres(ptSize.y, nDpi) * 10) / 10;
    pPage->Edges.left = Millimetres(ptOffset.x, nDpi);
    pPage->Edges.top = Millimetres(ptOffset.y, nDpi);
    pPage->Edges.right =
        std::max(0.0, Millimetres((int16_t)(ptSize.x - ptOffset.x - cxArea), nDpi));
    pPage->Edges.bottom =
        std::max(0.0, Millimetres((int16_t)(ptSize.y - ptOffset.y - cyArea), nDpi));
    return TRUE;
}

std::optional<calibration::Correction> StoredCorrection(LPCSTR lpszQueue, std::string *pProblem) {
    const calibration::Place store = calibration::place();
    *pProblem = store.problem;
    if (!pProblem->empty()) return std::nullopt;
    const calibration::Read read = calibration::read(store.path);
    *pProblem = read.problem;
    return read.corrections.find(lpszQueue);
}

paper::PageScale StoredScale(LPCSTR lpszQueue, BOOL bWide) {
    std::string problem;
    if (!calibration::queueName(lpszQueue)) return {};
    const std::optional<calibration::Correction> correction = StoredCorrection(lpszQueue, &problem);
    return correction ? calibration::pageScale(*correction, bWide) : paper::PageScale{};
}

std::string PageDocument(const paper::Kind &kind, paper::Values values, const PRINTERPAGE &page,
                         paper::PageScale scale) {
    const paper::Edges edges =
        paper::stretchedEdges(page.Edges, page.Width, page.Height, scale.across, scale.down);
    const BOOL bMargined = values.has("margin");
    const double asked = bMargined ? values.length("margin") : 0;
    double margin = asked;
    paper::Sheet sheet = paper::fittedToEdges(
        asked, edges,
        [&](double m) {
            if (bMargined && m != asked) values.set("margin", paper::number(m, 2) + "mm");
            return kind.build(values, page.Width, page.Height);
        },
        margin);
    return paper::pdf(paper::Document::repeated(std::move(sheet), 1), scale);
}

BOOL PassDocument(HDC hdc, const std::string &document) {
    std::vector<char> buffer(sizeof(WORD) + PASSBYTES);

    for (size_t at = 0; at < document.size();) {
        WORD n = (WORD)std::min<size_t>(PASSBYTES, document.size() - at);
        memcpy(buffer.data(), &n, sizeof n);
        memcpy(buffer.data() + sizeof n, document.data() + at, n);
        if (Escape(hdc, PASSTHROUGH, (int16_t)(sizeof n + n), buffer.data(), NULL) <= 0)
            return FALSE;
        at += n;
    }
    return TRUE;
}
