// The libraries a program can load by file name. A library of the layer
// provides itself with the procedure that starts it (its LibMain), run by
// every LoadLibrary of it; the kernel knows none of them by name.
#pragma once

#define WIN16_GATE kernel
#include "win16/module_gate.h"

namespace win16::kernel {

using LibraryEntry = void (*)();

// Makes a library loadable as name (a file name without a directory, e.g.
// "bwcc.dll"; the extension is optional when it is loaded), in place of any
// library provided under that name before. A program's process entry
// provides the libraries it links.
void provideLibrary(const char *name, LibraryEntry entry);

} // namespace win16::kernel
