// Global memory: blocks named by handles, as the kernel hands them out.
// GlobalAlloc gives a block of the size asked for (its bytes zero),
// GlobalLock its address for as long as the program holds it, GlobalFree
// takes it back. Other modules read a block the program hands them by its
// handle (a dialog template for DialogBoxIndirect). As for a fixed block
// of the platform, a block's handle is also its selector: MAKELP(hMem, 0)
// is its far pointer, which a message can carry (far_pointer.h).
#pragma once

#define WIN16_GATE kernel
#include "win16/module_gate.h"

#include "win16/windef.h"

#include <cstddef>
#include <span>

namespace win16::kernel {

// The bytes of a block; empty for a handle that names none.
std::span<const std::byte> globalBlock(HGLOBAL handle);
// A block's bytes to read or write; nullptr (size 0) for no block.
std::byte *globalBytes(HGLOBAL handle, std::size_t *size);

} // namespace win16::kernel
