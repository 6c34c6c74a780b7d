// USER's part of the platform interface (win16/user): windows and their
// classes, messages and the queue, menus, dialogs and message boxes, keys.
// The style constants are those of the resource scripts (rc/styles.h).
#pragma once

#define WIN16_GATE user
#include "win16/module_gate.h"

#include "win16/rc/styles.h"
#include "win16/windef.h"

// Messages.
#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_SIZE 0x0005
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_ENABLE 0x000A
#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
#define WM_GETTEXTLENGTH 0x000E
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUERYENDSESSION 0x0011
#define WM_QUIT 0x0012
#define WM_ERASEBKGND 0x0014
#define WM_ENDSESSION 0x0016
#define WM_SHOWWINDOW 0x0018
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_SYSCHAR 0x0106
#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111
#define WM_SYSCOMMAND 0x0112
#define WM_ENTERIDLE 0x0121
#define WM_USER 0x0400

// Messages of the static and combo box controls. A string rides in lParam
// as a far pointer (win16/kernel/far_pointer.h).
#define STM_SETICON (WM_USER + 0)
#define STM_GETICON (WM_USER + 1)
#define CB_ADDSTRING (WM_USER + 3)
#define CB_GETCOUNT (WM_USER + 6)
#define CB_GETCURSEL (WM_USER + 7)
#define CB_RESETCONTENT (WM_USER + 11)
#define CB_SETCURSEL (WM_USER + 14)
#define CB_ERR (-1)

#define MSGF_DIALOGBOX 0
#define MSGF_MENU 2

#define SC_CLOSE 0xF060

// Key codes.
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_F1 0x70
#define VK_F4 0x73
#define VK_F10 0x79

#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CS_DBLCLKS 0x0008

#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_SHOW 5

#define SM_CXSCREEN 0
#define SM_CYSCREEN 1

#define IDC_ARROW MAKEINTRESOURCE(32512)

#define MB_OK 0x0000
#define MB_OKCANCEL 0x0001
#define MB_YESNO 0x0004
#define MB_ICONHAND 0x0010
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONQUESTION 0x0020
#define MB_ICONEXCLAMATION 0x0030
#define MB_ICONASTERISK 0x0040
#define MB_ICONINFORMATION MB_ICONASTERISK

#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001

BOOL RegisterClass(const WNDCLASS *lpWndClass);
HWND CreateWindow(LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int16_t x, int16_t y,
                  int16_t nWidth, int16_t nHeight, HWND hWndParent, HMENU hMenu,
                  HINSTANCE hInstance, void *lpParam);
BOOL ShowWindow(HWND hWnd, int16_t nCmdShow);
void UpdateWindow(HWND hWnd);
BOOL DestroyWindow(HWND hWnd);
BOOL EnableWindow(HWND hWnd, BOOL bEnable);
BOOL IsWindowEnabled(HWND hWnd);
void GetClientRect(HWND hWnd, RECT *lpRect);
void InvalidateRect(HWND hWnd, const RECT *lpRect, BOOL bErase);
HDC BeginPaint(HWND hWnd, PAINTSTRUCT *lpPaint);
void EndPaint(HWND hWnd, const PAINTSTRUCT *lpPaint);
int16_t GetSystemMetrics(int16_t nIndex);
HICON LoadIcon(HINSTANCE hInstance, LPCSTR lpIconName);
BOOL DestroyIcon(HICON hIcon);
HCURSOR LoadCursor(HINSTANCE hInstance, LPCSTR lpCursorName);
HMENU GetMenu(HWND hWnd);
BOOL CheckMenuItem(HMENU hMenu, UINT uIDCheckItem, UINT uCheck);
// The popup at position nPos of a menu; 0 when that item is no popup.
HMENU GetSubMenu(HMENU hMenu, int16_t nPos);
int16_t GetMenuItemCount(HMENU hMenu);
// The text of an item (MF_BYCOMMAND or MF_BYPOSITION), '&' and all.
int16_t GetMenuString(HMENU hMenu, UINT uIDItem, LPSTR lpString, int16_t nMaxCount, UINT uFlag);
// Adds a command (MF_STRING, with MF_CHECKED or MF_GRAYED) or a separator
// (MF_SEPARATOR) at the end of a menu.
BOOL AppendMenu(HMENU hMenu, UINT uFlags, UINT uIDNewItem, LPCSTR lpNewItem);
// The same, placed before the item at nPosition (MF_BYPOSITION; at the end
// when past the last) or before the command nPosition (MF_BYCOMMAND) of
// that menu.
BOOL InsertMenu(HMENU hMenu, UINT nPosition, UINT uFlags, UINT uIDNewItem, LPCSTR lpNewItem);
int16_t MessageBox(HWND hWndParent, LPCSTR lpText, LPCSTR lpCaption, UINT uType);
void MessageBeep(UINT uType);
int16_t GetKeyState(int16_t nVirtKey);

BOOL GetMessage(MSG *lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax);
BOOL PeekMessage(MSG *lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg);
BOOL PostMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
LRESULT SendMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int16_t nExitCode);
BOOL TranslateMessage(const MSG *lpMsg);
LRESULT DispatchMessage(const MSG *lpMsg);
LRESULT DefWindowProc(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);

// Dialogs (the dialog manager).
int16_t DialogBox(HINSTANCE hInstance, LPCSTR lpTemplate, HWND hWndParent, DLGPROC lpDialogFunc);
// A modal dialog from a template the program built in a global memory
// block (the layout is in user/dialog_template.h).
int16_t DialogBoxIndirect(HINSTANCE hInstance, HGLOBAL hDialogTemplate, HWND hWndParent,
                          DLGPROC lpDialogFunc);
HWND CreateDialog(HINSTANCE hInstance, LPCSTR lpTemplate, HWND hWndParent, DLGPROC lpDialogFunc);
void EndDialog(HWND hDlg, int16_t nResult);
BOOL IsDialogMessage(HWND hDlg, MSG *lpMsg);
HWND GetDlgItem(HWND hDlg, int16_t nIDDlgItem);
LRESULT SendDlgItemMessage(HWND hDlg, int16_t nIDDlgItem, UINT Msg, WPARAM wParam, LPARAM lParam);
void SetDlgItemText(HWND hDlg, int16_t nIDDlgItem, LPCSTR lpString);
int16_t GetDlgItemText(HWND hDlg, int16_t nIDDlgItem, LPSTR lpString, int16_t nMaxCount);
void SetDlgItemInt(HWND hDlg, int16_t nIDDlgItem, UINT uValue, BOOL bSigned);
UINT GetDlgItemInt(HWND hDlg, int16_t nIDDlgItem, BOOL *lpTranslated, BOOL bSigned);
void CheckDlgButton(HWND hDlg, int16_t nIDButton, UINT uCheck);
UINT IsDlgButtonChecked(HWND hDlg, int16_t nIDButton);
HWND SetFocus(HWND hWnd);
// Not a Windows 3.x call: names the picture the program paints in a
// window's client area, as screen readers tell it ("Lin-log paper, ...").
void SetPictureName(HWND hWnd, LPCSTR lpszName);
