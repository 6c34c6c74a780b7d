// Placeholder until the profile reader and writer land: every key missing.
#include "win16/windows.h"

UINT GetPrivateProfileInt(LPCSTR, LPCSTR, int16_t nDefault, LPCSTR) {
    return (UINT)nDefault;
}
BOOL WritePrivateProfileString(LPCSTR, LPCSTR, LPCSTR, LPCSTR) {
    return FALSE;
}
