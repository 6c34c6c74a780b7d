// What screen readers are told of the library's panels and pictures, which
// the window system cannot tell: a panel is a grouping named by its caption,
// or by the text that stands on its top edge; an engraved line a
// separator; a bitmap picture a graphic. The library's buttons and texts are
// the window system's to tell.
#pragma once

#define WIN16_GATE bwcc
#include "win16/module_gate.h"

namespace win16::bwcc {

// Installs the library's accessibility factory with Qt; once.
void installAccessibility();

} // namespace win16::bwcc
