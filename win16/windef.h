// The platform's types, records and macros, shared by every library of
// the layer and by the program: integers and handles 16 bits wide, as on
// Windows 3.x. The records are here, whichever library fills them, so that
// the program's globals can be declared where not every library is linked;
// the calls are in each library's header.
#pragma once

#include <cstddef> // NULL
#include <cstdint>

// Windows 3.x is a 16-bit system: int and handles are 16 bits wide.
using BOOL = int16_t;
using BYTE = uint8_t;
using WORD = uint16_t;
using UINT = uint16_t;
using DWORD = uint32_t;
using LONG = int32_t;
using WPARAM = uint16_t;
using LPARAM = int32_t;
using LRESULT = int32_t;
using COLORREF = uint32_t;
using LPSTR = char *;
using LPCSTR = const char *;

using HANDLE = uint16_t;
using HWND = uint16_t;
using HDC = uint16_t;
using HGDIOBJ = uint16_t;
using HPEN = uint16_t;
using HBRUSH = uint16_t;
using HINSTANCE = uint16_t;
using HMODULE = uint16_t;
using HMENU = uint16_t;
using HICON = uint16_t;
using HCURSOR = uint16_t;
using HGLOBAL = uint16_t;

using FARPROC = void (*)();

#define FAR
#define PASCAL
#define CALLBACK
#define WINAPI

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif

struct POINT {
    int16_t x, y;
};
struct RECT {
    int16_t left, top, right, bottom;
};

// Callback types. WNDPROC is the program's own window procedure, so the
// pointer types take other names.
using WindowProcFn = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using DLGPROC = BOOL (*)(HWND, UINT, WPARAM, LPARAM);

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[16];
};

struct WNDCLASS {
    UINT style;
    WindowProcFn lpfnWndProc;
    int16_t cbClsExtra;
    int16_t cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
};

// The abort procedure of a print job (SETABORTPROC).
using ABORTPROC_FN = BOOL (*)(HDC, int16_t);

// The common print dialog record. hDevMode and hDevNames are handles the
// layer maintains for the chosen printer and its settings.
struct PRINTDLG {
    DWORD lStructSize;
    HWND hwndOwner;
    HGLOBAL hDevMode;
    HGLOBAL hDevNames;
    HDC hDC;
    DWORD Flags;
    WORD nFromPage;
    WORD nToPage;
    WORD nMinPage;
    WORD nMaxPage;
    WORD nCopies;
    HINSTANCE hInstance;
    LPARAM lCustData;
    FARPROC lpfnPrintHook;
    FARPROC lpfnSetupHook;
    LPCSTR lpPrintTemplateName;
    LPCSTR lpSetupTemplateName;
    HGLOBAL hPrintTemplate;
    HGLOBAL hSetupTemplate;
};

#define MAKEINTRESOURCE(i) (reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(static_cast<WORD>(i))))
#define RGB(r, g, b)                                                                               \
    (static_cast<COLORREF>(static_cast<BYTE>(r) | (static_cast<WORD>(static_cast<BYTE>(g)) << 8) | \
                           (static_cast<DWORD>(static_cast<BYTE>(b)) << 16)))
// A far pointer: a selector and an offset, as a message's lParam carries it.
#define MAKELP(sel, off)                                                                           \
    (static_cast<LPARAM>(static_cast<DWORD>(static_cast<WORD>(sel)) << 16 | static_cast<WORD>(off)))
#define LOWORD(l) (static_cast<WORD>(static_cast<DWORD>(l) & 0xFFFF))
#define HIWORD(l) (static_cast<WORD>(static_cast<DWORD>(l) >> 16))
