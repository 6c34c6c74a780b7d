// Global memory: blocks named by handles, as the kernel hands them out.
// GlobalAlloc gives a block of the size asked for (its bytes zero with
// GMEM_ZEROINIT), GlobalLock its address for as long as the program holds
// it, GlobalFree takes it back. Other modules read a block the program
// hands them by its handle (a dialog template for DialogBoxIndirect).
#pragma once

#define WIN16_GATE kernel
#include "win16/module_gate.h"

#include "win16/windef.h"

#include <cstddef>
#include <span>

namespace win16::kernel {

// The bytes of a block; empty for a handle that names none.
std::span<const std::byte> globalBlock(HGLOBAL handle);

} // namespace win16::kernel
