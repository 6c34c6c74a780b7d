// What the help viewer tells screen readers: the viewer is a frame named by
// its title; the topic a document named by its heading, whose text is the
// topic's plain text (no marker characters of the layout) and whose links
// are its children, each a link named by its text that a reader can follow.
#pragma once

#define WIN16_GATE winhelp
#include "win16/module_gate.h"

namespace win16::winhelp {

// Installs the help viewer's accessibility factory with Qt; once.
void installHelpAccessibility();

} // namespace win16::winhelp
