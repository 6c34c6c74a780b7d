// Dialog templates built at run time.
#include "dlgtemplate.h"

#include <string.h>

// Builds a dialog template as packed little-endian bytes in a vector and hands it over in a global
// memory block. PutDialog writes the header, whose fifth byte holds the control count, so it must
// come before any PutItem; each PutItem appends one control and raises that count, and
// TemplateBlock then copies the finished bytes.
static void PutByte(std::vector<BYTE> &t, BYTE b) {
    t.push_back(b);
}
// Low byte first, then high: 0x1234 becomes 0x34, 0x12.
static void PutWord(std::vector<BYTE> &t, WORD w) {
    PutByte(t, (BYTE)(w & 0xFF));
    PutByte(t, (BYTE)(w >> 8));
}
static void PutDword(std::vector<BYTE> &t, DWORD d) {
    PutWord(t, (WORD)(d & 0xFFFF));
    PutWord(t, (WORD)(d >> 16));
}
// Copies the terminating zero too, so each string ends in the template.
static void PutText(std::vector<BYTE> &t, LPCSTR lpsz) {
    t.insert(t.end(), lpsz, lpsz + strlen(lpsz) + 1);
}

void PutItem(std::vector<BYTE> &t, int x, int y, int cx, int cy, int id, DWORD style, BYTE nClass,
             LPCSTR lpszClass, LPCSTR lpszText) {
    PutWord(t, (WORD)x);
    PutWord(t, (WORD)y);
    PutWord(t, (WORD)cx);
    PutWord(t, (WORD)cy);
    PutWord(t, (WORD)id);
    PutDword(t, WS_CHILD | WS_VISIBLE | style);
    if (lpszClass)
        PutText(t, lpszClass);
    else
        PutByte(t, nClass);
    PutText(t, lpszText);
    PutByte(t, 0); // no creation data
    // Byte 4 follows the four-byte style that PutDialog writes first.
    t[4]++;        // the dialog's count of controls
}

void PutDialog(std::vector<BYTE> &t, int cx, int cy, LPCSTR lpszCaption) {
    PutDword(t, DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU);
    PutByte(t, 0); // the count, kept by PutItem
    PutWord(t, 0);
    PutWord(t, 12);
    PutWord(t, (WORD)cx);
    PutWord(t, (WORD)cy);
    PutText(t, "");       // no menu
    PutText(t, "bordlg"); // the class of the program's other dialogs
    PutText(t, lpszCaption);
}

HGLOBAL TemplateBlock(const std::vector<BYTE> &t) {
    HGLOBAL hTemplate = GlobalAlloc(GHND, (DWORD)t.size());
    if (!hTemplate) return 0;
    void *lp = GlobalLock(hTemplate);
    memcpy(lp, t.data(), t.size());
    GlobalUnlock(hTemplate);
    return hTemplate;
}
