// The kernel's profile calls (win16/profile), a library of their own
// without Qt: the settings files, read and written as the platform does.
#pragma once

#define WIN16_GATE profile
#include "win16/module_gate.h"

#include "win16/windef.h"

UINT GetPrivateProfileInt(LPCSTR lpAppName, LPCSTR lpKeyName, int16_t nDefault, LPCSTR lpFileName);
int16_t GetPrivateProfileString(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault,
                                LPSTR lpReturnedString, int16_t nSize, LPCSTR lpFileName);
BOOL WritePrivateProfileString(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString,
                               LPCSTR lpFileName);
// Not a Windows 3.x call: where this system keeps a user's settings file.
// Copies "<config>/<lpDirName>/<lpFileName>" into lpBuffer (nSize bytes),
// <config> being $XDG_CONFIG_HOME, or $HOME/.config when that is unset,
// empty or not absolute; returns the length. Returns 0 and an empty buffer
// when no home directory is known or the path does not fit.
int16_t GetUserSettingsPath(LPCSTR lpDirName, LPCSTR lpFileName, LPSTR lpBuffer, int16_t nSize);
