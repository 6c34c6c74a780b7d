// File > Export...: the paper the window shows, written as a PDF, SVG or
// PNG file by the paper engine's writers, as rulivane-render writes it: a
// kind of the engine on the sheet its values name; the window's own lin-log
// or polar paper as the engine's kind of that name, of the record's counts
// and on the engine's default sheet. The file is written whole or not at
// all; what fails is said in a message box naming the file.
#include "subs.h"

#include "drawn.h"
#include "global.h"
#include "kinds.h"

#include "paper/write/pdf.h"
#include "paper/write/png.h"
#include "paper/write/svg.h"
#include "win16/profile/whole_file.h"

#include <string.h>
#include <strings.h>

#include <exception>
#include <string>

// A PNG picture's resolution: the renderer's default.
#define EXPORTDPI 300.0

// The file types offered, in the order of the extensions taken.
static const char szExportFilter[] = "PDF Document (*.pdf)\0*.pdf\0"
                                     "SVG Picture (*.svg)\0*.svg\0"
                                     "PNG Picture (*.png)\0*.png\0";
enum { EXPORT_PDF, EXPORT_SVG, EXPORT_PNG, EXPORT_NONE };

// The last name chosen and its type: where the next Export... starts.
static char szExportFile[1024];
static DWORD nExportFilter = 1;

// The format a name's extension asks for (case not significant).
static int ExportFormat(LPCSTR lpszFile) {
    static LPCSTR const lpszExtension[] = {".pdf", ".svg", ".png"};
    size_t nLength = strlen(lpszFile);
    for (int i = EXPORT_PDF; i < EXPORT_NONE; i++)
        if (nLength > 4 && !strcasecmp(lpszFile + nLength - 4, lpszExtension[i])) return i;
    return EXPORT_NONE;
}

// The window's own paper as the engine makes it; throws paper::Error when
// the engine's options refuse a count the window rules.
static paper::Sheet RecordSheet(void) {
    static const std::vector<paper::Kind> drawn = {paper::linlogKind(DrawnStrokes),
                                                   paper::polarKind(DrawnStrokes)};
    static const std::vector<paper::Option> sheetFields = paper::sheetOptions();
    const paper::Kind *kind = RecordKind(drawn);
    paper::Values values(kind->options);
    SetRecordValues(*kind, values);
    const paper::SheetSize size = paper::sheetOf(paper::Values(sheetFields));
    return kind->build(values, size.width, size.height);
}

// The paper shown, as the bytes of a file of that format.
static std::string ExportBytes(int nFormat) {
    paper::Sheet sheet;
    if (nKind >= 0) {
        const paper::Sheet *pSheet = ChosenSheet();
        if (pSheet) {
            sheet = *pSheet;
        } else {
            // The values make no paper: the engine says why.
            const paper::SheetSize size = KindSheetSize(KindValues(nKind));
            sheet = KindSheet(nKind, KindValues(nKind), size.width, size.height);
        }
    } else {
        sheet = RecordSheet();
    }
    switch (nFormat) {
    case EXPORT_SVG:
        return paper::svg(sheet);
    case EXPORT_PNG:
        return paper::png(sheet, EXPORTDPI);
    default:
        return paper::pdf(paper::Document::repeated(std::move(sheet), 1));
    }
}

// The error box of a file not written.
static void ExportError(LPCSTR lpszFile, const std::string &why) {
    std::string text = std::string("Cannot export ") + lpszFile + ":\n" + why;
    if (!text.empty() && text.back() != '.') text += '.';
    MessageBox(hwnd, text.c_str(), "Export", MB_OK | MB_ICONHAND);
}

void ExportPaper(void) {
    OPENFILENAME ofn;
    std::string bytes;
    int nFormat;

    memset(&ofn, 0, sizeof ofn);
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = hwnd;
    ofn.lpstrFilter = szExportFilter;
    ofn.nFilterIndex = nExportFilter;
    ofn.lpstrFile = szExportFile;
    ofn.nMaxFile = sizeof szExportFile;
    ofn.lpstrTitle = "Export";
    ofn.lpstrDefExt = "pdf";
    ofn.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    if (!GetSaveFileName(&ofn)) {
        if (CommDlgExtendedError() == FNERR_BUFFERTOOSMALL) {
            szExportFile[0] = '\0';
            MessageBox(hwnd, "The file's name is too long.", "Export", MB_OK | MB_ICONHAND);
        }
        return;
    }
    nExportFilter = ofn.nFilterIndex;

    nFormat = ExportFormat(szExportFile);
    if (nFormat == EXPORT_NONE) {
        MessageBox(hwnd,
                   "Rulivane exports PDF (.pdf), SVG (.svg) and PNG (.png) files: "
                   "the file's name must end in one of these.",
                   "Export", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Refused before the work is spent on it.
    win16::profile::WriteResult result = win16::profile::checkWritable(szExportFile);
    if (!result) {
        ExportError(szExportFile, result.reason());
        return;
    }
    try {
        bytes = ExportBytes(nFormat);
    } catch (const std::exception &e) {
        ExportError(szExportFile, e.what());
        return;
    }
    result = win16::profile::writeWholeFile(szExportFile, bytes);
    if (!result) ExportError(szExportFile, result.reason());
}
