// The renderer's failures: the one line that says what is wrong, thrown as
// the engine's errors are, so that every path ends in main, the one place
// that exits.
#pragma once

#include "paper/sheet.h"

#include <string>

namespace render {

[[noreturn]] inline void fail(const std::string &message) {
    throw paper::Error(message);
}

} // namespace render
