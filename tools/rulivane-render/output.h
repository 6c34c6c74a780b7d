// Where the renderer's bytes go: a file written whole or not at all, or
// standard output, every write checked to the end.
#pragma once

#include "paper/sheet.h"

#include <string>

namespace render {

// Writes the whole output or nothing (see whole_file.h); "-", a device or
// a pipe named as the output is written directly. Fails with one line.
void writeOutput(const std::string &path, const std::string &bytes);
// Writes text to standard output; fails with one line when it cannot.
void writeStdout(const std::string &text);

} // namespace render
