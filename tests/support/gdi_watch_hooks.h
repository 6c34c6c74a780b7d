// The hook a test sets on GDI's watch point (win16/gdi/watch_points.h):
// this library defines the watch point again to run it, so the shipped
// program carries none.
#pragma once

#include "win16/gdi/watch_points.h"

#include <cstddef>
#include <functional>

namespace win16::gdi {

// Called after each chunk of a printed page is drawn, with the strokes
// drawn so far and the page's total; lets a test act (press Cancel) while a
// page is being made. Empty: none.
void setChunkHook(std::function<void(std::size_t drawn, std::size_t total)> hook);

} // namespace win16::gdi
