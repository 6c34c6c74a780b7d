// The platform's small formatter (win16/wsprintf), a library of its own
// without Qt: whoever formats numbers as the platform does needs no window
// system for it.
#pragma once

#define WIN16_GATE wsprintf
#include "win16/module_gate.h"

#include "win16/windef.h"

// Formats as the platform's wsprintf (%d %u %s %c %x %ld %lu, width and
// flags), into a buffer of cbOut bytes: never more, and always terminated.
int16_t wsprintfn(LPSTR lpOut, int16_t cbOut, LPCSTR lpFmt, ...);
